// The sink that passes on item-by-item progress at a bounded rate: what reaches the dialog, when,
// and a press of Cancel seen once.
#include "common/CProgressOperations.h"

#include "testing/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using common::ThrottledProgress;
using testing_support::RecordingProgress;

namespace {

using namespace std::chrono_literals;

// Each case is one sequence of reports against a fresh recording dialog, with what is expected to
// reach that dialog.
struct ThrottleCase
{
    const char *what;
    // An interval of one hour means nothing falls due again during a test, while zero lets every
    // report through.
    std::chrono::milliseconds interval;
    // This is the dialog poll that answers Cancel. Cases that expect no Cancel use 0.
    int cancelAtPoll;
    // The reports, and the answers of the polls among them.
    std::function<std::vector<bool>(ThrottledProgress &)> reports;
    // These are the texts, positions and step count the dialog received, in order.
    std::vector<std::string> texts;
    std::vector<int> positions;
    int steps;
    std::vector<bool> polls;
};

TEST(ThrottledProgress, PassesOnTheLastOfEachAtMostOnceAnInterval)
{
    // An hour: after the first report, nothing is due again during a test.
    const ThrottleCase cases[] = {
        {"the first report at once, the last of the rest before a range",
         1h,
         0,
         [](ThrottledProgress &p) {
             // The beginning's text passes at once. "a" and "b" both arrive; then the range
             // flushes what was kept. The last position, 5, arrives, along with the one step made
             // after it, while the step before 5 is covered by it.
             p.beginProgress(-1, -1, 10, true, "");
             p.setProgressText("a");
             p.setProgressText("b");
             p.stepProgress();
             p.setProgressPos(5);
             p.stepProgress();
             const bool cancelled = p.isProgressCancelled();
             p.setProgressRange(0, 10);
             return std::vector<bool>{cancelled};
         },
         {"", "a", "b"},
         {5},
         1,
         {false}},
        {"steps before a position are covered by it",
         1h,
         0,
         [](ThrottledProgress &p) {
             p.setProgressText("a");
             p.stepProgress();
             p.stepProgress();
             // The position 7 stands for the two steps before it, so the dialog gets no steps.
             p.setProgressPos(7);
             p.setProgressRange(0, 10);
             return std::vector<bool>{};
         },
         {"a"},
         {7},
         0,
         {}},
        {"a press of Cancel is answered once, at the next poll",
         1h,
         1,
         [](ThrottledProgress &p) {
             p.setProgressText("a"); // refreshes, and polls the dialog
             // The first poll sees the press and the second returns false, so a caller stops only
             // once.
             return std::vector<bool>{p.isProgressCancelled(), p.isProgressCancelled()};
         },
         {"a"},
         {},
         0,
         {true, false}},
        {"the end drops what is kept",
         1h,
         0,
         [](ThrottledProgress &p) {
             p.setProgressText("a");
             p.setProgressText("b");
             p.setProgressPos(3);
             // The kept "b" and position 3 never reach the dialog, because ending drops them.
             p.endProgress();
             return std::vector<bool>{};
         },
         {"a"},
         {},
         0,
         {}},
        {"a new operation forgets the Cancel of the one before",
         1h,
         1,
         [](ThrottledProgress &p) {
             p.setProgressText("a");
             p.endProgress();
             // The new operation's text passes at once as its first report, and the Cancel seen
             // under "a" is not carried over.
             p.beginProgress(0, 5, 1, true, "");
             return std::vector<bool>{p.isProgressCancelled()};
         },
         {"a", ""},
         {},
         0,
         {false}},
        {"without an interval every report passes",
         0ms,
         0,
         [](ThrottledProgress &p) {
             // With a zero interval, each text, position and step reaches the dialog as it is
             // made, so nothing is kept.
             p.setProgressText("a");
             p.setProgressPos(1);
             p.setProgressText("b");
             p.stepProgress();
             return std::vector<bool>{p.isProgressCancelled()};
         },
         {"a", "b"},
         {1},
         1,
         {false}},
    };
    for (const ThrottleCase &c : cases) {
        RecordingProgress to;
        // The recording dialog answers Cancel at the case's chosen poll.
        to.cancelAtPoll = c.cancelAtPoll;
        int refreshes = 0;
        // The refresh callback only counts its calls, so they can be compared with the dialog's
        // polls.
        ThrottledProgress progress(to, c.interval, [&] { ++refreshes; });
        // The case runs its reports and returns what isProgressCancelled answered along the way.
        const std::vector<bool> polls = c.reports(progress);
        EXPECT_EQ(to.textsSet, c.texts) << c.what;
        EXPECT_EQ(to.positions, c.positions) << c.what;
        EXPECT_EQ(to.steps, c.steps) << c.what;
        EXPECT_EQ(polls, c.polls) << c.what;
        // Each refresh polls the dialog once, after the window had its turn.
        EXPECT_EQ(to.polls, refreshes) << c.what;
    }
}

} // namespace
