// The progress operations of an application object: its progress dialog, whether that is shown,
// and the operations that begin, move, step, poll and end it. The same object is the sink that
// model code reports its progress through. The programs differ in small ways that their users
// see (how a step shows its percent, whether a range reaches the dialog's own percent, how often
// a long read lets the windows repaint): a program states its own in a ProgressStyle.
#pragma once

#include "common/CProgressDlg.h"

#include "platform/base/Progress.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace common {

struct ProgressStyle
{
    // How texts reported by model code are decoded.
    QString (*decode)(std::string_view bytes);
    // What a step shows: the bar's new position as a percent of the bar's range ("%.0f%%", as
    // SetProgressPos), the dialog's own percent of its stored range, or a step done as
    // SetProgressPos of the bar's position plus the step.
    enum class Step { BarPercent, DialogPercent, AsPosition } step = Step::BarPercent;
    // The percent of SetProgressPos: pos / span x 100, or pos x 100 / span (the two round
    // differently where the percent ends in one half).
    bool bHundredFirst = false;
    // A range reported by model code: to the bar only, to the bar and the dialog's stored range,
    // or as SetProgressRange (bar and percent shown, step 1; hidden for a negative end).
    enum class Range { Bar, BarAndDialog, Shown } range = Range::Bar;
    // Waiting messages are handled at most every 15 ms: a read that reports at every section of
    // a file of tens of thousands would otherwise spend most of its time repainting.
    bool bThrottle = false;
};

class CProgressOperations : public platform::ProgressSink
{
public:
    // The dialog takes its caption from the template's caption string.
    CProgressOperations(const CProgressDlg::Template &dialogTemplate, const ProgressStyle &style);
    ~CProgressOperations() override;
    CProgressOperations(const CProgressOperations &) = delete;
    CProgressOperations &operator=(const CProgressOperations &) = delete;

    // Shows the dialog owned by the main window (disabled while it is shown): the bar's range
    // lower..upper with the step, or, when either end is negative, only the text; Cancel shown
    // when asked. One dialog at a time: a second Begin first ends the first.
    void BeginProgress(int lower, int upper, int step, BOOL showCancel, const QString &text);
    // The bar's range lower..upper with step 1, bar and percent shown; when either end is
    // negative 0..100 by 10, bar and percent hidden.
    void SetProgressRange(int lower, int upper);
    // The dialog's SetPos, then the percent label "%.0f%%" of pos in the bar's range.
    void SetProgressPos(int pos);
    void StepProgress();
    BOOL IsProgressCancelled();
    void SetProgressText(const QString &text);
    // Destroys the dialog window (its owner enabled again); nothing when none is shown.
    void EndProgress();

    platform::ProgressSink &GetProgressSink() { return *this; }

    // The sink model code reports through.
    void beginProgress(int lower, int upper, int step, bool showCancel,
                       std::string_view text) override;
    void setProgressRange(int lower, int upper) override;
    void setProgressPos(int pos) override { SetProgressPos(pos); }
    void stepProgress() override { StepProgress(); }
    void setProgressText(std::string_view text) override;
    bool isProgressCancelled() override { return IsProgressCancelled() != platform::FALSE; }
    void endProgress() override { EndProgress(); }

    BOOL m_bProgressShown = platform::FALSE;
    CProgressDlg m_dlgProgress;

private:
    QString PercentText(int pos) const;
    void ShowBarPercent(int pos);
    bool PumpDue();

    ProgressStyle m_style;
    std::chrono::steady_clock::time_point m_lastPump{};
};

// A sink in front of another that passes on what model code reports item by item (texts, steps,
// positions, Cancel polls) at most once an interval: in between it keeps the last text and
// position and the steps since, and nothing is painted or dispatched. An operation whose items
// take a tenth of a millisecond would otherwise spend most of its time painting the dialog (and
// the window behind it) after each. Before each refresh, beforeRefresh lets a window show what
// the operation found meanwhile. A Cancel pressed is seen at the next refresh; begin, range and
// end pass at once.
class ThrottledProgress : public platform::ProgressSink
{
public:
    ThrottledProgress(platform::ProgressSink &to, std::chrono::milliseconds interval,
                      std::function<void()> beforeRefresh = {});

    void beginProgress(int lower, int upper, int step, bool showCancel,
                       std::string_view text) override;
    void setProgressRange(int lower, int upper) override;
    void setProgressPos(int pos) override;
    void stepProgress() override;
    void setProgressText(std::string_view text) override;
    bool isProgressCancelled() override;
    void endProgress() override;

private:
    void RefreshIfDue();
    // Passes on what is kept, and polls Cancel.
    void Refresh();

    platform::ProgressSink &m_to;
    std::chrono::milliseconds m_interval;
    std::function<void()> m_beforeRefresh;
    std::optional<std::chrono::steady_clock::time_point> m_lastRefresh; // none: the first is due
    std::optional<std::string> m_text;
    std::optional<int> m_pos;
    int m_steps = 0; // since m_pos
    bool m_cancelled = false;
};

} // namespace common
