// The progress operations of the application objects.
#include "common/CProgressOperations.h"

#include "platform/base/NumberText.h"

#include <QLabel>
#include <QProgressBar>

namespace common {

CProgressOperations::CProgressOperations(const CProgressDlg::Template &dialogTemplate,
                                         const ProgressStyle &style)
    : m_dlgProgress(0, dialogTemplate), m_style(style)
{}

CProgressOperations::~CProgressOperations()
{
    // A dialog still shown at destruction is destroyed, and the main window is enabled again.
    EndProgress();
}

void CProgressOperations::BeginProgress(int lower, int upper, int step, BOOL showCancel,
                                        const QString &text)
{
    // When Create fails, m_bProgressShown stays false. Every later call then does nothing until
    // the next successful Begin.
    EndProgress();
    if (!m_dlgProgress.Create())
        return;
    m_bProgressShown = platform::TRUE;
    m_dlgProgress.Prepare(lower, upper, step, showCancel != platform::FALSE, text);
}

void CProgressOperations::SetProgressRange(int lower, int upper)
{
    if (!m_bProgressShown)
        return;
    QProgressBar &bar = m_dlgProgress.GetProgressCtrl();
    QLabel &percent = m_dlgProgress.GetPercentLabel();
    const bool known = lower >= 0 && upper >= 0;
    // A known range advances one step per item. The dialog's own m_nLower and m_nUpper are left as
    // they were, so its own percent keeps the earlier range.
    if (known) {
        bar.setRange(lower, upper);
        m_dlgProgress.SetStep(1);
    } else {
        bar.setRange(0, 100);
        m_dlgProgress.SetStep(10);
    }
    bar.setValue(bar.minimum());
    bar.setVisible(known);
    bar.setEnabled(known);
    percent.setVisible(known);
    percent.setEnabled(known);
}

QString CProgressOperations::PercentText(int pos) const
{
    const QProgressBar &bar = m_dlgProgress.GetProgressCtrl();
    // The span is taken in 64 bits, because maximum minus minimum of two ints can exceed int.
    const long long span = static_cast<long long>(bar.maximum()) - bar.minimum();
    if (span == 0)
        return QString();
    const double percent = m_style.bHundredFirst
                               ? static_cast<double>(pos) * 100.0 / static_cast<double>(span)
                               : static_cast<double>(pos) / static_cast<double>(span) * 100.0;
    // %.0f rounds to a whole percent: for example, 50 in a span of 200 gives "25%".
    return QString::fromStdString(platform::formatv("%.0f%%", percent));
}

void CProgressOperations::ShowBarPercent(int pos)
{
    // An empty range (nothing to do) shows no figure rather than a division by zero.
    const QString text = PercentText(pos);
    if (!text.isEmpty())
        m_dlgProgress.GetPercentLabel().setText(text);
}

bool CProgressOperations::PumpDue()
{
    const auto now = std::chrono::steady_clock::now();
    // Pumps are at least 15 ms apart; a poll inside that time reports that none is due.
    if (now - m_lastPump < std::chrono::milliseconds(15))
        return false;
    m_lastPump = now;
    return true;
}

void CProgressOperations::SetProgressPos(int pos)
{
    if (!m_bProgressShown)
        return;
    if (m_style.bThrottle) {
        // A position that changes neither the percent shown nor is due for a repaint waits.
        if (PercentText(pos) == m_dlgProgress.GetPercentLabel().text() && !PumpDue())
            return;
        // A position that does pass restarts the 15 ms wait, since SetPos below dispatches events.
        m_lastPump = std::chrono::steady_clock::now();
    }
    m_dlgProgress.SetPos(pos);
    ShowBarPercent(pos);
}

void CProgressOperations::StepProgress()
{
    if (!m_bProgressShown)
        return;
    switch (m_style.step) {
    case ProgressStyle::Step::BarPercent:
        m_dlgProgress.StepIt();
        // The bar's value after StepIt may have wrapped, so 95 + 10 in 0..100 shows 5%.
        ShowBarPercent(m_dlgProgress.GetProgressCtrl().value());
        break;
    case ProgressStyle::Step::DialogPercent:
        m_dlgProgress.StepIt();
        // Only the figure StepIt writes from the dialog's stored range is shown.
        break;
    case ProgressStyle::Step::AsPosition:
        // Going through SetProgressPos applies its throttle and its "%.0f%%" figure; this path
        // does not wrap, because SetPos clamps.
        SetProgressPos(m_dlgProgress.GetProgressCtrl().value() + m_dlgProgress.m_nStep);
        break;
    }
}

BOOL CProgressOperations::IsProgressCancelled()
{
    if (!m_bProgressShown)
        return platform::FALSE;
    // When throttling is off, or a pump is due, the dialog's IsCancelled dispatches events first.
    // Otherwise the flag is read and cleared without dispatching, so a press still waiting is seen
    // at the next due poll.
    if (!m_style.bThrottle || PumpDue())
        return m_dlgProgress.IsCancelled();
    // Messages were handled a moment ago: the flag as they left it.
    const BOOL cancelled = m_dlgProgress.m_bCancel;
    m_dlgProgress.m_bCancel = platform::FALSE;
    return cancelled;
}

void CProgressOperations::SetProgressText(const QString &text)
{
    if (m_bProgressShown)
        m_dlgProgress.SetStatus(text);
}

void CProgressOperations::EndProgress()
{
    if (!m_bProgressShown)
        return;
    m_dlgProgress.DestroyWindow();
    m_bProgressShown = platform::FALSE;
}

void CProgressOperations::beginProgress(int lower, int upper, int step, bool showCancel,
                                        std::string_view text)
{
    const BOOL cancel = showCancel ? platform::TRUE : platform::FALSE;
    if (m_style.range == ProgressStyle::Range::Shown) {
        // The dialog is begun with an unknown range and text only. SetProgressRange then sets
        // lower..upper with step 1, so the step passed in is not used.
        BeginProgress(-1, -1, 10, cancel, m_style.decode(text));
        SetProgressRange(lower, upper);
        return;
    }
    BeginProgress(lower, upper, step, cancel, m_style.decode(text));
}

void CProgressOperations::setProgressRange(int lower, int upper)
{
    if (m_style.range == ProgressStyle::Range::Shown) {
        SetProgressRange(lower, upper);
        return;
    }
    if (!m_bProgressShown)
        return;
    // The bar alone gets the range. The dialog's stored range, used by its own percent, changes
    // only in the BarAndDialog style.
    m_dlgProgress.GetProgressCtrl().setRange(lower, upper);
    if (m_style.range == ProgressStyle::Range::BarAndDialog) {
        m_dlgProgress.m_nLower = lower;
        m_dlgProgress.m_nUpper = upper;
    }
}

void CProgressOperations::setProgressText(std::string_view text)
{
    SetProgressText(m_style.decode(text));
}

ThrottledProgress::ThrottledProgress(platform::ProgressSink &to, std::chrono::milliseconds interval,
                                     std::function<void()> beforeRefresh)
    : m_to(to), m_interval(interval), m_beforeRefresh(std::move(beforeRefresh))
{}

void ThrottledProgress::beginProgress(int lower, int upper, int step, bool showCancel,
                                      std::string_view text)
{
    // Everything kept is dropped, the refresh time included, so the first item of the new
    // operation passes at once.
    m_text.reset();
    m_pos.reset();
    m_steps = 0;
    m_cancelled = false;
    m_lastRefresh.reset();
    m_to.beginProgress(lower, upper, step, showCancel, text);
}

void ThrottledProgress::setProgressRange(int lower, int upper)
{
    // What waits is passed first, so earlier positions and steps are shown against the range they
    // were reported in.
    Refresh();
    m_to.setProgressRange(lower, upper);
}

void ThrottledProgress::setProgressPos(int pos)
{
    m_pos = pos;
    // A new position replaces the steps counted since the previous one.
    m_steps = 0;
    RefreshIfDue();
}

void ThrottledProgress::stepProgress()
{
    // Steps add up and are replayed one by one at the next refresh.
    ++m_steps;
    RefreshIfDue();
}

void ThrottledProgress::setProgressText(std::string_view text)
{
    // Only the latest text is kept.
    m_text.emplace(text);
    RefreshIfDue();
}

bool ThrottledProgress::isProgressCancelled()
{
    RefreshIfDue();
    // Returns the flag from the last refresh and clears it, so a press is reported once.
    const bool cancelled = m_cancelled;
    m_cancelled = false;
    return cancelled;
}

void ThrottledProgress::endProgress()
{
    // Items that waited are dropped, not passed on. The refresh time and the cancel flag stay
    // until the next begin.
    m_text.reset();
    m_pos.reset();
    m_steps = 0;
    m_to.endProgress();
}

void ThrottledProgress::RefreshIfDue()
{
    // Example: with an interval of 100 ms and items 30 ms apart, the items at 0 and 120 ms
    // refresh; those at 30, 60 and 90 ms wait.
    if (!m_lastRefresh || std::chrono::steady_clock::now() - *m_lastRefresh >= m_interval)
        Refresh();
}

void ThrottledProgress::Refresh()
{
    // The time is taken before the callback runs, so the callback's own time counts toward the
    // next interval.
    m_lastRefresh = std::chrono::steady_clock::now();
    if (m_beforeRefresh)
        m_beforeRefresh();
    // Order: text, then position, then the steps made after that position.
    if (m_text)
        m_to.setProgressText(*m_text);
    if (m_pos)
        m_to.setProgressPos(*m_pos);
    for (; m_steps > 0; --m_steps)
        m_to.stepProgress();
    m_text.reset();
    m_pos.reset();
    // The poll that dispatches what waited, a press of Cancel among it.
    m_cancelled = m_to.isProgressCancelled() || m_cancelled;
}

} // namespace common
