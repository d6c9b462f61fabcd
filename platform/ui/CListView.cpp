// List views.
#include "platform/ui/CListView.h"

#include <QVBoxLayout>

namespace platform {

CListView::CListView() : m_pList(new CListCtrl(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pList);
    setFocusProxy(m_pList);
}

} // namespace platform
