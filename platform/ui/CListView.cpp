// List views.
#include "platform/ui/CListView.h"

namespace platform {

CListView::CListView() : m_pList(new CListCtrl(this))
{
    FillWith(m_pList);
}

} // namespace platform
