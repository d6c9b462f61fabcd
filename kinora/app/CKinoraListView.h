// What the tables of the C3D and DST/GCD windows share: full-row, multiple selection, the
// standard printing, Copy always offered, and the columns of the table shown.
#pragma once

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

    // Puts up the table's columns and keeps their count.
    void SetColumns(const std::vector<std::string> &headings);

    int m_nColumns = 0;

protected:
    void OnUpdateEditCopy(platform::CCmdUI *pCmdUI);
};

} // namespace kinora
