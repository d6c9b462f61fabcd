// The conversion progress window.
#include "strideko/app/CProgressDlg.h"

#include "strideko/app/Resource.h"

#include "platform/ui/Text.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

namespace strideko {

using namespace platform;

namespace {

// The dialog's resource id, its 260 by 100 size and its caption string id are handed to the shared
// progress dialog.
const common::CProgressDlg::Template kTemplate{IDD_PROGRESS, 260, 100, IDS_PROGRESS_CAPTION};

// The file labels take the top of the dialog; the shared controls go below them.
const QRect kStatus(7, 34, 246, 9);
// The constructor passes these rectangles in the order status, bar, percent, cancel, which differs
// from the order they are declared in.
const QRect kPercent(7, 46, 246, 9);
const QRect kBar(7, 58, 246, 12);
const QRect kCancel(105, 78, 50, 14);

} // namespace

CProgressDlg::CProgressDlg(UINT nCaptionID)
    : common::CProgressDlg(nCaptionID, kTemplate, {kStatus, kBar, kPercent, kCancel}),
      m_pSource(new QLabel), m_pTarget(new QLabel)
{
    // The build fails unless this program's ids for the bar, percent and status controls equal
    // those the shared dialog looks its controls up by.
    static_assert(IDC_PROGRESS_BAR == common::IDC_PROGRESS &&
                  IDC_PROGRESS_PERCENT == common::IDC_PERCENT &&
                  IDC_PROGRESS_STATUS == common::IDC_STATUS);
    AddControl(new QLabel("Source File"), IDC_STATIC, 7, 7, 45, 9);
    AddControl(m_pSource, IDC_SOURCE_FILE, 55, 7, 198, 9);
    AddControl(new QLabel("Target File"), IDC_STATIC, 7, 20, 45, 9);
    AddControl(m_pTarget, IDC_TARGET_FILE, 55, 20, 198, 9);
    // Plain text keeps a file name that contains markup characters from being read as rich text.
    for (QLabel *label : {m_pSource, m_pTarget})
        label->setTextFormat(Qt::PlainText);
    GetStatusLabel().setAlignment(Qt::AlignCenter);
    // With wrapping off, StepIt past the upper end leaves the bar full rather than starting again
    // at the lower end.
    m_bStepWraps = false;
    // Cancel is the default button, so Enter presses it.
    GetCancelButton().setAutoDefault(true);
    GetCancelButton().setDefault(true);
}

BOOL CProgressDlg::OnInitDialog()
{
    common::CProgressDlg::OnInitDialog();
    // The range stored by earlier SetRange calls is applied again after the shared dialog's setup,
    // and the bar starts at its lower end.
    SetRange(m_nLower, m_nUpper);
    m_progress->setValue(m_nLower);
    return TRUE;
}

void CProgressDlg::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
    // The maximum keeps an inverted range valid: SetRange(10, 5) gives the bar 10 to 10 while
    // m_nUpper still holds 5.
    m_progress->setRange(lower, std::max(lower, upper));
}

void CProgressDlg::SetStatus(std::string_view text)
{
    // Texts come as Windows-1252 bytes and are converted before display; the file labels below do
    // the same.
    common::CProgressDlg::SetStatus(FromWindows1252(text));
}

void CProgressDlg::SetSourceText(std::string_view text)
{
    m_pSource->setText(FromWindows1252(text));
}

void CProgressDlg::SetTargetText(std::string_view text)
{
    m_pTarget->setText(FromWindows1252(text));
}

} // namespace strideko
