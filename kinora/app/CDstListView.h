// The right pane of a DST/GCD window while no plots are shown: the sections of the file, the
// lines of a text section or the values of a numeric section. Selected rows copy as text.
#pragma once

#include "platform/ui/CListView.h"

#include <string>
#include <vector>

namespace platform {
class CCmdUI;
}

namespace kinora {

class CDstDoc;

class CDstListView : public platform::CListView
{
public:
    CDstListView();

    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;
    void OnEditCopy();
    CDstDoc *GetDstDoc() const;

    int m_nColumns = 0;

private:
    void SetColumns(const std::vector<std::string> &headings);
    void ShowNumericSection();
    void OnUpdateEditCopy(platform::CCmdUI *pCmdUI);
};

} // namespace kinora
