// A view that is a tree filling the pane.
#pragma once

#include "platform/ui/CTreeCtrl.h"
#include "platform/ui/CView.h"

namespace platform {

class CTreeView : public CView
{
    Q_OBJECT

public:
    CTreeView();
    CTreeCtrl &GetTreeCtrl() { return *m_pTree; }

private:
    CTreeCtrl *m_pTree;
};

} // namespace platform
