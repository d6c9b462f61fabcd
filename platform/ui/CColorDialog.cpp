// The colour dialog on QColorDialog.
#include "platform/ui/CColorDialog.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QColorDialog>

namespace platform {

CColorDialog::CColorDialog(COLORREF clrInit, UINT, QWidget *pParentWnd)
    : m_color(clrInit & 0xFFFFFF), m_pParent(pParentWnd)
{}

int CColorDialog::DoModal()
{
    // Qt's own dialog: the same on every desktop, and one the interface tests can answer.
    QColorDialog dialog(ColorFromRef(m_color), m_pParent ? m_pParent : AfxGetMainWnd());
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    m_color = RefFromColor(dialog.currentColor());
    return IDOK;
}

} // namespace platform
