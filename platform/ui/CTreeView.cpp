// Tree views.
#include "platform/ui/CTreeView.h"

namespace platform {

CTreeView::CTreeView() : m_pTree(new CTreeCtrl(this))
{
    FillWith(m_pTree);
}

} // namespace platform
