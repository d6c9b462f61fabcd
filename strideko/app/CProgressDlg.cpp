// The conversion progress window.
#include "strideko/app/CProgressDlg.h"

#include "strideko/app/Resource.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Text.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include <algorithm>

namespace strideko {

using namespace platform;

int ConversionPercent(int pos, int lower, int upper)
{
    if (upper == lower)
        return 0;
    const long long p =
        (static_cast<long long>(pos) - lower) * 100 / (static_cast<long long>(upper) - lower);
    return static_cast<int>(p == 100 ? 100 : p % 100);
}

CProgressDlg::CProgressDlg(UINT nCaptionID)
    : CDialog(IDD_PROGRESS, nullptr), m_progress(new QProgressBar),
      m_nCaptionID(nCaptionID ? nCaptionID : IDS_PROGRESS_CAPTION),
      m_pCancel(new QPushButton("Cancel")), m_pPercent(new QLabel(" 0 %")), m_pStatus(new QLabel),
      m_pSource(new QLabel), m_pTarget(new QLabel)
{
    // A window of its own: disabling the owner must not disable it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetTemplateSize(260, 100);
    AddControl(new QLabel("Source File"), IDC_STATIC, 7, 7, 45, 9);
    AddControl(m_pSource, IDC_SOURCE_FILE, 55, 7, 198, 9);
    AddControl(new QLabel("Target File"), IDC_STATIC, 7, 20, 45, 9);
    AddControl(m_pTarget, IDC_TARGET_FILE, 55, 20, 198, 9);
    AddControl(m_pStatus, IDC_PROGRESS_STATUS, 7, 34, 246, 9);
    AddControl(m_pPercent, IDC_PROGRESS_PERCENT, 7, 46, 246, 9);
    AddControl(m_progress, IDC_PROGRESS_BAR, 7, 58, 246, 12);
    AddControl(m_pCancel, IDCANCEL, 105, 78, 50, 14);
    for (QLabel *label : {m_pSource, m_pTarget, m_pStatus})
        label->setTextFormat(Qt::PlainText);
    m_pStatus->setAlignment(Qt::AlignCenter);
    m_pPercent->setAlignment(Qt::AlignCenter);
    m_progress->setTextVisible(false);
    m_pCancel->setDefault(true);
    QObject::connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CProgressDlg::~CProgressDlg()
{
    if (IsWindowCreated())
        CDialog::DestroyWindow();
    EnableOwner();
}

BOOL CProgressDlg::Create(QWidget *pParent)
{
    if (IsWindowCreated())
        DestroyWindow();
    m_bCancel = FALSE;
    QWidget *parent = pParent ? pParent : static_cast<QWidget *>(AfxGetMainWnd());
    m_pOwner = parent ? parent->window() : nullptr;
    if (m_pOwner && m_pOwner->isEnabled()) {
        m_pOwner->setEnabled(false);
        m_bOwnerDisabled = TRUE;
    }
    if (!CDialog::Create(IDD_PROGRESS, nullptr)) {
        EnableOwner();
        return FALSE;
    }
    if (m_pOwner && windowHandle() && m_pOwner->windowHandle())
        windowHandle()->setTransientParent(m_pOwner->windowHandle());
    return TRUE;
}

BOOL CProgressDlg::OnInitDialog()
{
    m_progress->setRange(m_nLower, std::max(m_nLower, m_nUpper));
    m_progress->setValue(m_nLower);
    m_pPercent->setText(" 0 %");
    const CWinApp *app = AfxGetApp();
    setWindowTitle(app ? app->LoadString(m_nCaptionID) : QString("Progress"));
    return TRUE;
}

BOOL CProgressDlg::DestroyWindow()
{
    EnableOwner();
    return IsWindowCreated() ? CDialog::DestroyWindow() : TRUE;
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    m_progress->setRange(lower, std::max(lower, upper));
}

void CProgressDlg::SetStep(int step)
{
    m_nStep = step;
}

int CProgressDlg::StepIt()
{
    DispatchPendingMessages();
    const int previous = m_progress->value();
    const long long next = static_cast<long long>(previous) + m_nStep;
    m_progress->setValue(static_cast<int>(
        std::clamp<long long>(next, m_progress->minimum(), m_progress->maximum())));
    ShowPercent(static_cast<int>(std::clamp<long long>(next, INT_MIN, INT_MAX)));
    return previous;
}

BOOL CProgressDlg::IsCancelled()
{
    DispatchPendingMessages();
    const BOOL cancelled = m_bCancel;
    m_bCancel = FALSE;
    return cancelled;
}

void CProgressDlg::SetStatus(std::string_view text)
{
    m_pStatus->setText(FromWindows1252(text));
}

void CProgressDlg::SetSourceText(std::string_view text)
{
    m_pSource->setText(FromWindows1252(text));
}

void CProgressDlg::SetTargetText(std::string_view text)
{
    m_pTarget->setText(FromWindows1252(text));
}

void CProgressDlg::DispatchPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CProgressDlg::ShowPercent(int pos)
{
    const QString text = QString::number(ConversionPercent(pos, m_nLower, m_nUpper)) + '%';
    if (m_pPercent->text() != text)
        m_pPercent->setText(text);
}

void CProgressDlg::EnableOwner()
{
    if (!m_bOwnerDisabled)
        return;
    if (m_pOwner)
        m_pOwner->setEnabled(true);
    m_bOwnerDisabled = FALSE;
}

} // namespace strideko
