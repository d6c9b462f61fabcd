// The right pane of a C3D window when the selection is shown as a table: the header items, the
// header events, the channels or points, or one channel's or point's values frame by frame.
#pragma once

#include "kinora/app/CKinoraListView.h"

#include <string>
#include <vector>

namespace kinora {

class CC3d;
class CC3dDoc;

class CC3dListView : public CKinoraListView
{
public:
    CC3dListView();

    void ShowHeaderTable();
    void ShowEventTable();
    void ShowChannelTable();
    void ShowPointTable();
    void ShowChannelSamples();
    void ShowPointSamples();
    void OnDblClk(int row);
    void OnEditCopy();

private:
    void Refill() override;
    // One row of a sample table: the file, the channel or point, the frame, scaled, the event.
    using SampleRow = std::vector<std::string> (*)(const CC3d &, int, int, bool,
                                                   const std::string &);
    void ShowSamples(const std::vector<std::string> &headings, SampleRow row);
};

} // namespace kinora
