/*
 * Checks when timers run, without any real waiting: each handler logs its name with the
 * scheduler's own time, and the log is compared with an expected list. Time moves because a test
 * passes in a number. AdvanceTo works through the due times on the way, so a run is stamped with
 * the moment it fell due unless a handler used up time, while CatchUpTo jumps straight to the
 * given reading. Timers start disabled and count their first period from SetEnabled. NextDue and
 * onEarlierDue, by which a driver plans its waking, are checked apart from the table of cases.
 */
#include "time/scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace kb {
namespace {

struct TimerRun {
    std::string timer;
    Millis at;
    friend bool operator==(const TimerRun&, const TimerRun&) = default;
};

// gtest uses this to print a run in a failure message, as in A@100; it is found by
// argument-dependent lookup, so it has to stay in the namespace of TimerRun.
std::ostream& operator<<(std::ostream& o, const TimerRun& r) {
    return o << r.timer << "@" << r.at;
}

// Two timers, A (added first) and B, each logging its runs; a case steps the clock to given
// times and changes the timers there, then runs to the end.
struct Step {
    Millis at;
    std::function<void(Timer& a, Timer& b)> change;
};

struct Case {
    const char* name;
    int intervalA;
    int intervalB;
    std::vector<Step> steps;
    // Inclusive: a run due exactly at this time belongs in the expected list, as the run at 300
    // does in the cases that end at 300.
    Millis until;
    std::vector<TimerRun> expected;
    // Runs inside A's handler, given its run count.
    std::function<void(Scheduler&, Timer& a, Timer& b, int run)> inA = {};
};

class SchedulerCases : public ::testing::TestWithParam<Case> {};

TEST_P(SchedulerCases, RunsAtTheExpectedMilliseconds) {
    const Case& c = GetParam();
    Scheduler s;
    std::vector<TimerRun> runs;
    // The handlers capture these pointers by reference, so A's handler can reach B although B is
    // added later. Both are set before the first AdvanceTo, and no handler runs earlier than that.
    // Taking A's address before adding B also means that Add must not move the timers already
    // there.
    Timer* a = nullptr;
    Timer* b = nullptr;
    int runsOfA = 0;
    a = &s.Add("A", c.intervalA, [&] {
        runs.push_back({"A", s.Now()});
        if (c.inA) c.inA(s, *a, *b, ++runsOfA);
    });
    b = &s.Add("B", c.intervalB, [&] { runs.push_back({"B", s.Now()}); });
    for (const Step& step : c.steps) {
        // Whatever is due up to and including this time runs before the change is made. With a
        // step at 150 and a period of 100 from 0, the run at 100 is already logged when the change
        // comes.
        s.AdvanceTo(step.at);
        step.change(*a, *b);
    }
    s.AdvanceTo(c.until);
    EXPECT_EQ(runs, c.expected);
}

const auto enableA = [](Timer& a, Timer&) { a.SetEnabled(true); };
// B is enabled first on purpose: the expected order A, B can then come only from the order of
// adding, not from the order of enabling.
const auto enableBoth = [](Timer& a, Timer& b) {
    b.SetEnabled(true);
    a.SetEnabled(true);
};

// Some expected times, worked out: an interval of 80 set at 150 gives 230 and 310, since the half
// period already spent is dropped. An interval of 30 set at 50 while disabled counts from the
// enable at 100, so the first run is at 130. With the busy handler, A starts at 100 and passes 30
// ms; B, due at 100 as well, runs once at 130 instead of four times, and its next run at 140 lies
// past the end at 135.
INSTANTIATE_TEST_SUITE_P(
    TimerSemantics, SchedulerCases,
    ::testing::Values(Case{"created disabled", 100, 100, {}, 1000, {}},
                      Case{"runs once per interval",
                           100,
                           100,
                           {{0, enableA}},
                           350,
                           {{"A", 100}, {"A", 200}, {"A", 300}}},
                      Case{"enabling an enabled timer does not delay it",
                           100,
                           100,
                           {{0, enableA}, {150, enableA}},
                           300,
                           {{"A", 100}, {"A", 200}, {"A", 300}}},
                      Case{"the same interval again changes nothing",
                           100,
                           100,
                           {{0, enableA}, {150, [](Timer& a, Timer&) { a.SetInterval(100); }}},
                           300,
                           {{"A", 100}, {"A", 200}, {"A", 300}}},
                      Case{"a new interval while running starts a full period",
                           100,
                           100,
                           {{0, enableA}, {150, [](Timer& a, Timer&) { a.SetInterval(80); }}},
                           320,
                           {{"A", 100}, {"A", 230}, {"A", 310}}},
                      Case{"disabling and enabling restarts the period",
                           100,
                           100,
                           {{0, enableA},
                            {150,
                             [](Timer& a, Timer&) {
                                 // Switching off discards the period begun at 100, and switching
                                 // on begins another at 150. The runs therefore come at 250 and
                                 // 350, where an untouched timer would have run at 200 and 300.
                                 a.SetEnabled(false);
                                 a.SetEnabled(true);
                             }}},
                           360,
                           {{"A", 100}, {"A", 250}, {"A", 350}}},
                      Case{"an interval set while disabled applies at the next enable",
                           100,
                           100,
                           {{50, [](Timer& a, Timer&) { a.SetInterval(30); }}, {100, enableA}},
                           190,
                           {{"A", 130}, {"A", 160}, {"A", 190}}},
                      Case{"an interval of 1 runs at the next millisecond",
                           1,
                           100,
                           {{40, enableA}},
                           42,
                           {{"A", 41}, {"A", 42}}},
                      Case{"an interval of 0 never runs", 0, 100, {{0, enableA}}, 1000, {}},
                      Case{"a disabled timer does not run",
                           100,
                           100,
                           {{0, enableA}, {150, [](Timer& a, Timer&) { a.SetEnabled(false); }}},
                           1000,
                           {{"A", 100}}},
                      Case{"runs due together go in the order the timers were added",
                           50,
                           50,
                           {{0, enableBoth}},
                           100,
                           {{"A", 50}, {"B", 50}, {"A", 100}, {"B", 100}}},
                      Case{"a handler that sets its own interval fixes its next step",
                           100,
                           100,
                           {{0, enableA}},
                           700,
                           {{"A", 100}, {"A", 350}, {"A", 600}},
                           [](Scheduler&, Timer& a, Timer&, int) { a.SetInterval(250); }},
                      Case{"a handler can stop a timer due in the same millisecond",
                           50,
                           50,
                           {{0, enableBoth}},
                           120,
                           {{"A", 50}},
                           [](Scheduler&, Timer& a, Timer& b, int) {
                               // A goes first at 50 and switches B off while B is due at that same
                               // 50. B must leave no entry, so the scheduler has to look at B's
                               // state again after A's handler returns, not work from a list
                               // collected beforehand. A's own switch-off must likewise survive
                               // the re-arming that follows its run.
                               a.SetEnabled(false);
                               b.SetEnabled(false);
                           }},
                      Case{"a busy handler delays what fell due, with no backlog",
                           100,
                           10,
                           {{0, enableBoth}},
                           135,
                           {{"B", 10},
                            {"B", 20},
                            {"B", 30},
                            {"B", 40},
                            {"B", 50},
                            {"B", 60},
                            {"B", 70},
                            {"B", 80},
                            {"B", 90},
                            {"A", 100},
                            {"B", 130}},
                           [](Scheduler& s, Timer&, Timer&, int) { s.Pass(30); }}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // gtest accepts only letters, digits and underscores in a generated test name, and the
        // names must differ. Two cases whose names differ only in punctuation would collide here.
        // The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(SchedulerRealTime, CatchingUpRunsEachOverdueTimerOnceAtTheCurrentTime) {
    // A clock reading earlier than the last (another clock's, a driver's rounding) is no step
    // back: nothing runs, and the present stays where it was.
    struct Step {
        Millis now;
        std::vector<TimerRun> runs;
        // What Now() must report after the step; it differs from the reading whenever the reading
        // lies in the past.
        Millis present;
        Millis nextDue;
    };
    const Step steps[] = {
        {55, {{"fast", 55}, {"slow", 55}}, 55, 65},
        {40, {}, 55, 65},
        {65, {{"fast", 65}}, 65, 75},
        {64, {}, 65, 75},
        {0, {}, 65, 75},
    };
    Scheduler s;
    std::vector<TimerRun> runs;
    Timer& fast = s.Add("fast", 10, [&] { runs.push_back({"fast", s.Now()}); });
    Timer& slow = s.Add("slow", 40, [&] { runs.push_back({"slow", s.Now()}); });
    fast.SetEnabled(true);
    slow.SetEnabled(true);
    // The steps share one scheduler, so each builds on the state left by the one before. The jump
    // to 55 passes fast's due times 10 to 50 and slow's 40, yet each runs once, stamped 55. The
    // new periods count from 55, making fast due at 65 and slow at 95, hence a next due time of
    // 65.
    for (const Step& step : steps) {
        runs.clear();
        s.CatchUpTo(step.now);
        EXPECT_EQ(runs, step.runs) << "to " << step.now;
        EXPECT_EQ(s.Now(), step.present) << "to " << step.now;
        EXPECT_EQ(s.NextDue(), step.nextDue) << "to " << step.now;
    }
}

TEST(SchedulerRealTime, NextDueIsTheEarliestEnabledRun) {
    Scheduler s;
    Timer& a = s.Add("a", 300, {});
    Timer& b = s.Add("b", 200, {});
    // With nothing enabled there is no due time at all, which is different from being due at 0.
    EXPECT_FALSE(s.NextDue());
    a.SetEnabled(true);
    b.SetEnabled(true);
    EXPECT_EQ(s.NextDue(), 200);
    b.SetEnabled(false);
    EXPECT_EQ(s.NextDue(), 300);
}

// The notice a driver wakes by: given when, and only when, a change brings the earliest due run
// forward; a timer's own re-arming at its run never does.
TEST(SchedulerRealTime, TellsWhenTheEarliestDueRunComesEarlier) {
    struct Case {
        const char* name;
        std::function<void(Timer& a, Timer& b)> change;
        // The due times handed to onEarlierDue, in order; a change that gives no notice adds
        // nothing.
        std::vector<Millis> told;
    };
    const Case cases[] = {
        {"the first timer enabled", [](Timer& a, Timer&) { a.SetEnabled(true); }, {300}},
        {"an earlier one enabled",
         [](Timer& a, Timer& b) {
             a.SetEnabled(true);
             b.SetEnabled(true);
         },
         {300, 200}},
        {"a later one enabled",
         [](Timer& a, Timer& b) {
             // The earliest run is at 200 from the start, so enabling the one due at 300 leaves
             // the driver's wake-up time right and gives no notice.
             b.SetEnabled(true);
             a.SetEnabled(true);
         },
         {200}},
        {"the earliest given a shorter interval",
         [](Timer& a, Timer&) {
             a.SetEnabled(true);
             a.SetInterval(50);
         },
         {300, 50}},
        {"the earliest switched off or given a longer interval",
         [](Timer& a, Timer& b) {
             a.SetEnabled(true);
             b.SetEnabled(true);
             // Moving b from 200 to 900 makes a's 300 the earliest, and switching a off then makes
             // it 900. Both moves are to a later time, so the two notices from enabling are all
             // there is.
             b.SetInterval(900);
             a.SetEnabled(false);
         },
         {300, 200}},
    };
    for (const Case& c : cases) {
        Scheduler s;
        std::vector<Millis> told;
        // Set before any timer is enabled, or the notice for the first enable would be missed.
        s.onEarlierDue = [&](Millis due) { told.push_back(due); };
        Timer& a = s.Add("a", 300, {});
        Timer& b = s.Add("b", 200, {});
        c.change(a, b);
        EXPECT_EQ(told, c.told) << c.name;
    }
    Scheduler s;
    int told = 0;
    s.onEarlierDue = [&](Millis) { ++told; };
    s.Add("a", 100, {}).SetEnabled(true);
    // Ten runs come due here, at 100, 200 and so on to 1000, and each moves the due time later.
    // The single notice is the one from SetEnabled. The timer was added with no handler, so coming
    // due without one must work too.
    s.AdvanceTo(1000);
    EXPECT_EQ(told, 1) << "a run re-arming itself";
}

// At the top of the clock's range a disabled timer still never runs, and a period that would
// end past the range is never due rather than wrapping round into the past.
TEST(SchedulerRange, TheEndOfTimeRunsNothingThatIsNotDue) {
    constexpr Millis kEnd = std::numeric_limits<Millis>::max();
    Scheduler s;
    int disabledRuns = 0, enabledRuns = 0;
    s.Add("off", 1, [&] { ++disabledRuns; });
    Timer& on = s.Add("on", 1000, [&] { ++enabledRuns; });
    // Crosses almost the whole range in one call, which is practical only if the scheduler skips
    // idle time instead of counting through it.
    s.AdvanceTo(kEnd - 500);
    // The period would end at kEnd + 500, which Millis cannot hold, so NextDue has to stay empty.
    on.SetEnabled(true);
    EXPECT_FALSE(s.NextDue());
    // The clock now equals the largest value Millis can hold. If a scheduler marked "not due" with
    // that value, a plain comparison with the clock would run both timers here.
    s.AdvanceTo(kEnd);
    EXPECT_EQ(disabledRuns, 0);
    EXPECT_EQ(enabledRuns, 0);
    EXPECT_EQ(s.Now(), kEnd);
}

} // namespace
} // namespace kb
