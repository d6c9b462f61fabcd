// Dialogs.
#include "platform/ui/CDialog.h"

#include "platform/ui/CWinApp.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

namespace platform {

CDialog::CDialog(UINT nIDTemplate, QWidget *pParentWnd)
    : QDialog(pParentWnd), CDlgControls(this), m_nIDTemplate(nIDTemplate)
{
    setObjectName(QString::number(nIDTemplate));
}

void CDialog::KeepTemplateSize()
{
    // A dialog's controls stay where its template puts them, so the dialog keeps its size:
    // it can be neither resized nor maximised. A dialog that changes its size itself sets the
    // new fixed size.
    if (!isWindow())
        return;
    setFixedSize(size());
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
}

void CDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A window manager may maximise a window whatever its size limits say; a dialog of a fixed
    // size goes back to it.
    if (event->type() == QEvent::WindowStateChange && isWindow() &&
        minimumSize() == maximumSize() &&
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            resize(minimumSize());
        });
    }
}

int CDialog::DoModal()
{
    if (!OnInitDialog())
        return IDCANCEL;
    KeepTemplateSize();
    m_bCreated = true;
    const int result = exec();
    m_bCreated = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, QWidget *pParentWnd)
{
    if (nIDTemplate)
        m_nIDTemplate = nIDTemplate;
    if (pParentWnd && pParentWnd != parentWidget())
        setParent(pParentWnd, windowFlags());
    m_bCreated = true;
    OnInitDialog();
    KeepTemplateSize();
    show();
    return TRUE;
}

BOOL CDialog::DestroyWindow()
{
    if (!m_bCreated)
        return FALSE;
    m_bCreated = false;
    hide();
    return TRUE;
}

void CDialog::EndDialog(int nResult)
{
    done(nResult);
}

bool CDialog::OnCmdMsg(UINT id, CCmdUI *pUI)
{
    if (DispatchOwn(id, pUI))
        return true;
    CWinApp *app = AfxGetApp();
    return app && app->OnCmdMsg(id, pUI);
}

void CDialog::SetHelpButton(int id)
{
    if (auto *button = qobject_cast<QAbstractButton *>(GetDlgItem(id)))
        QObject::connect(button, &QAbstractButton::clicked, this,
                         [this] { OnCmdMsg(ID_HELP, nullptr); });
}

void CDialog::SetTemplateSize(int cx, int cy)
{
    resize(MapDialogRect(font(), QRect(0, 0, cx, cy)).size());
}

void CDialog::AddOkCancelButtons(int okX, int okY, int cancelX, int cancelY)
{
    auto *ok = AddControl(new QPushButton("OK"), IDOK, okX, okY, 50, 14);
    auto *cancel = AddControl(new QPushButton("Cancel"), IDCANCEL, cancelX, cancelY, 50, 14);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    QObject::connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

} // namespace platform
