// The progress dialog.
#include "common/CProgressDlg.h"

#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <limits>

namespace common {

// The product is taken in 64 bits, so (pos - lower) * 100 cannot overflow for int inputs. A
// position below lower gives a negative figure, because the C++ remainder keeps the sign.
int ProgressPercent(long long pos, long long lower, long long upper)
{
    if (upper == lower)
        return 0;
    const long long p = (pos - lower) * 100 / (upper - lower);
    // Example: in 0..100, pos 100 shows 100, pos 150 shows 50 and pos 200 shows 0.
    return static_cast<int>(p == 100 ? 100 : p % 100);
}

CProgressDlg::Layout CProgressDlg::StandardLayout(const Template &dialogTemplate)
{
    // There is a margin of 7 on each side, so the inner width is cx - 14. The status, bar and
    // percent sit at y 7, 21 and 37, and Cancel is 50 wide, centred, 21 above the bottom. For cx
    // 200 and cy 80, the inner width is 186 and Cancel sits at x 75, y 59.
    const int inner = dialogTemplate.cx - 14;
    return {QRect(7, 7, inner, 10), QRect(7, 21, inner, 12), QRect(7, 37, inner, 10),
            QRect((dialogTemplate.cx - 50) / 2, dialogTemplate.cy - 21, 50, 14)};
}

CProgressDlg::CProgressDlg(UINT nCaptionID, const Template &dialogTemplate)
    : CProgressDlg(nCaptionID, dialogTemplate, StandardLayout(dialogTemplate))
{}

CProgressDlg::CProgressDlg(UINT nCaptionID, const Template &dialogTemplate, const Layout &layout)
    : platform::CDialog(dialogTemplate.nID, nullptr), m_progress(new QProgressBar),
      m_nCaptionID(nCaptionID ? nCaptionID : dialogTemplate.nDefaultCaptionID),
      m_template(dialogTemplate), m_pCancel(new QPushButton("Cancel")),
      m_pPercent(new QLabel(" 0 %")), m_pStatus(new QLabel)
{
    // A window of its own, not a child of the owner: disabling the owner must not disable it.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    SetTemplateSize(m_template.cx, m_template.cy);
    const auto place = [this](QWidget *control, int id, const QRect &rect) {
        AddControl(control, id, rect.x(), rect.y(), rect.width(), rect.height());
    };
    place(m_pStatus, IDC_STATUS, layout.status);
    place(m_progress, IDC_PROGRESS, layout.progress);
    place(m_pPercent, IDC_PERCENT, layout.percent);
    place(m_pCancel, platform::IDCANCEL, layout.cancel);
    m_pStatus->setTextFormat(Qt::PlainText);
    m_pPercent->setAlignment(Qt::AlignCenter);
    // The bar's own text is hidden; the percent label shows the figure instead.
    m_progress->setTextVisible(false);
    // Enter must not press Cancel through a default button.
    m_pCancel->setAutoDefault(false);
    m_pCancel->setDefault(false);
    // Cancel does not close the dialog. OnCancel only raises m_bCancel, which the work picks up
    // through IsCancelled.
    QObject::connect(m_pCancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

CProgressDlg::~CProgressDlg()
{
    // DestroyWindow re-enables the owner as well. EnableOwner checks m_bOwnerDisabled, so the
    // owner is enabled at most once.
    if (IsWindowCreated())
        DestroyWindow();
    EnableOwner();
}

BOOL CProgressDlg::Create(QWidget *pParent)
{
    // Destroying the old window first re-enables any owner it disabled, so m_bOwnerDisabled below
    // refers to the new owner only.
    if (IsWindowCreated())
        DestroyWindow();
    m_bCancel = platform::FALSE;
    QWidget *parent = pParent ? pParent : static_cast<QWidget *>(platform::AfxGetMainWnd());
    m_pOwner = parent ? parent->window() : nullptr;
    // The owner is disabled only when it was enabled, and the flag records it. EnableOwner
    // therefore never enables a window that something else had disabled.
    if (m_pOwner && m_pOwner->isEnabled()) {
        m_pOwner->setEnabled(false);
        m_bOwnerDisabled = platform::TRUE;
    }
    // A failed Create enables the owner again, so it does not leave the main window disabled.
    if (!platform::CDialog::Create(0, nullptr)) {
        EnableOwner();
        return platform::FALSE;
    }
    // Marks the dialog as transient for its owner's top-level window, which requires both native
    // windows to exist.
    if (m_pOwner && windowHandle() && m_pOwner->windowHandle())
        windowHandle()->setTransientParent(m_pOwner->windowHandle());
    return platform::TRUE;
}

BOOL CProgressDlg::OnInitDialog()
{
    // The 16-bit range message of the original: values beyond 65535 do not fit it.
    m_progress->setRange(std::clamp(m_nLower, 0, 0xFFFF), std::clamp(m_nUpper, 0, 0xFFFF));
    m_progress->setValue(m_progress->minimum());
    m_pPercent->setText(" 0 %");
    m_pStatus->clear();
    const platform::CWinApp *app = platform::AfxGetApp();
    // Without an application object, the title stays empty.
    setWindowTitle(app ? app->LoadString(m_nCaptionID) : QString());
    return platform::TRUE;
}

BOOL CProgressDlg::DestroyWindow()
{
    EnableOwner();
    return platform::CDialog::DestroyWindow();
}

void CProgressDlg::Prepare(int lower, int upper, int step, bool showCancel, const QString &text)
{
    // A negative end means the amount of work is unknown. The range 0..100 with step 10 is still
    // set, but the bar and percent are hidden.
    const bool known = lower >= 0 && upper >= 0;
    m_nLower = known ? lower : 0;
    m_nUpper = known ? upper : 100;
    m_progress->setRange(m_nLower, m_nUpper);
    SetStep(known ? step : 10);
    m_progress->setValue(m_progress->minimum());
    m_progress->setVisible(known);
    m_progress->setEnabled(known);
    m_pPercent->setVisible(known);
    m_pPercent->setEnabled(known);
    SetStatus(text);
    m_pCancel->setVisible(showCancel);
    m_pCancel->setEnabled(showCancel);
}

void CProgressDlg::SetStatus(const QString &text)
{
    m_pStatus->setText(text);
}

int CProgressDlg::SetPos(int nPos)
{
    // Pending events, such as a press of Cancel or a repaint, run before the new position is
    // applied.
    DispatchPendingMessages();
    const int previous = m_progress->value();
    // The bar holds positions inside its range, as the original control clamped them.
    m_progress->setValue(std::clamp(nPos, m_progress->minimum(), m_progress->maximum()));
    // The percent uses the unclamped nPos, so 150 in 0..100 shows 50% while the bar stays full.
    ShowPercent(nPos);
    return previous;
}

int CProgressDlg::SetStep(int nStep)
{
    const int previous = m_nStep;
    m_nStep = nStep;
    return previous;
}

int CProgressDlg::StepIt()
{
    DispatchPendingMessages();
    const int previous = m_progress->value();
    // The sum is taken in 64 bits, so a step near the int limit cannot overflow.
    long long next = static_cast<long long>(previous) + m_nStep;
    const int lo = m_progress->minimum();
    const int hi = m_progress->maximum();
    if (m_bStepWraps && next > hi && hi > lo)
        next = lo + (next - lo) % (static_cast<long long>(hi) - lo); // the bar starts over
    m_progress->setValue(static_cast<int>(std::clamp<long long>(next, lo, hi)));
    // The percent comes from the unwrapped sum, clamped into int. It then wraps in
    // ProgressPercent, so 95 + 10 shows 5%.
    ShowPercent(static_cast<int>(std::clamp<long long>(static_cast<long long>(previous) + m_nStep,
                                                       std::numeric_limits<int>::min(),
                                                       std::numeric_limits<int>::max())));
    return previous;
}

void CProgressDlg::DispatchPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

BOOL CProgressDlg::IsCancelled()
{
    DispatchPendingMessages();
    // Reading the flag clears it, so each press is reported once.
    const BOOL cancelled = m_bCancel;
    m_bCancel = platform::FALSE;
    return cancelled;
}

void CProgressDlg::ShowPercent(int nPos)
{
    const QString text = QString::number(ProgressPercent(nPos, m_nLower, m_nUpper)) + '%';
    // The label is set only when its text changes.
    if (m_pPercent->text() != text)
        m_pPercent->setText(text);
}

void CProgressDlg::EnableOwner()
{
    if (!m_bOwnerDisabled)
        return;
    if (m_pOwner)
        m_pOwner->setEnabled(true);
    m_bOwnerDisabled = platform::FALSE;
}

void CProgressDlg::OnCancel()
{
    if (m_pCancel->isVisibleTo(this) && m_pCancel->isEnabled())
        m_bCancel = platform::TRUE;
}

} // namespace common
