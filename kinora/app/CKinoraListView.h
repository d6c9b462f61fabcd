// What the tables of the C3D and DST/GCD windows share: full-row, multiple selection, the
// standard printing, Copy always offered, the columns of the table shown, and a refill under
// the wait cursor whenever the document asks the right pane to refill.
#pragma once

#include "kinora/app/KinoraLists.h"

#include "platform/ui/CListView.h"

#include <string>
#include <vector>

namespace platform {
class CCmdUI;
}

namespace kinora {

class CKinoraListView : public platform::CListView
{
public:
    CKinoraListView();

    // The view's first fill comes with the document's first update, not from the list view.
    void OnInitialUpdate() override;
    void OnUpdate(platform::CView *pSender, long lHint, platform::CObject *pHint) override;

    // Puts up the table's columns and keeps their count.
    void SetColumns(const std::vector<std::string> &headings);

    int m_nColumns = 0;

protected:
    // Fills the table anew from the document.
    virtual void Refill() = 0;
    // Puts up the table's columns and rows; fitColumns sizes the columns to their texts (else
    // they keep their 200 pixels).
    void ShowTable(const ListTable &table, bool fitColumns);
    void OnUpdateEditCopy(platform::CCmdUI *pCmdUI);
};

} // namespace kinora
