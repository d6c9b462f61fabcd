// Tree views.
#include "platform/ui/CTreeView.h"

#include <QVBoxLayout>

namespace platform {

CTreeView::CTreeView() : m_pTree(new CTreeCtrl(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pTree);
    setFocusProxy(m_pTree);
}

} // namespace platform
