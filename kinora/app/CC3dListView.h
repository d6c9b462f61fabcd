// The right pane of a C3D window when the selection is shown as a table: the header items, the
// header events, the channels or points, or one channel's or point's values frame by frame.
#pragma once

#include "kinora/app/CKinoraListView.h"

#include "common/ListPrinting.h"

#include <QString>

#include <string>
#include <vector>

namespace kinora {

class CC3d;
class CC3dDoc;

class CC3dListView : public common::CPrintsList<CKinoraListView>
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

    // The texts of a sample table's cells, made when the list asks for them.
    class SampleCells
    {
    public:
        SampleCells(const CC3d &c3d, int index, bool scale, std::vector<std::string> events,
                    SampleRow row);
        // The text of a row (a frame index from 0) and column; empty outside the table.
        QString Text(int row, int col);

    private:
        const CC3d &m_c3d;
        int m_nIndex;
        bool m_bScale;
        std::vector<std::string> m_events;
        SampleRow m_row;
        // The cells of the row last asked for.
        int m_nRow = -1;
        std::vector<std::string> m_cells;
    };
};

} // namespace kinora
