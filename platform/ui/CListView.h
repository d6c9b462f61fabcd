// A view that is a report list filling the pane.
#pragma once

#include "platform/ui/CListCtrl.h"
#include "platform/ui/CView.h"

namespace platform {

class CListView : public CView
{
public:
    CListView();
    CListCtrl &GetListCtrl() { return *m_pList; }

private:
    CListCtrl *m_pList;
};

} // namespace platform
