// The real-time driver on the real clock. The margins are wide: each case only asks for the order
// the scheduler's own rules give, so a busy machine cannot fail it.
#include "app/realtime_driver.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <optional>

namespace kb {
namespace {

// Runs the event loop until `done` holds or `limit` ms have passed.
template <typename Done> void RunUntil(Done done, int limit) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < limit)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

struct Driven {
    Scheduler timers;
    RealtimeDriver driver{timers, nullptr};
    QElapsedTimer clock;
    std::optional<qint64> longRanAt, shortRanAt;
    Timer& longOne = timers.Add("Long", 2000, [this] { longRanAt = clock.elapsed(); });
    Timer& shortOne = timers.Add("Short", 100, [this] { shortRanAt = clock.elapsed(); });
    Driven() { clock.start(); }
    // A handler that changes timers, as the window runs it.
    template <typename Change> void Handle(Change change) {
        driver.Sync();
        change();
        driver.Rearm();
    }
};

TEST(RealtimeDriver, WakesForATimerDueBeforeTheOneItWaitsFor) {
    Driven d;
    d.Handle([&] { d.longOne.SetEnabled(true); });
    RunUntil([] { return false; }, 20);
    d.Handle([&] { d.shortOne.SetEnabled(true); });
    RunUntil([&] { return d.shortRanAt.has_value(); }, 5000);
    ASSERT_TRUE(d.shortRanAt);
    EXPECT_FALSE(d.longRanAt) << "the short timer ran only with the long one";
    EXPECT_LT(*d.shortRanAt, 2000);
    EXPECT_GE(d.timers.Now(), 100);
}

TEST(RealtimeDriver, KeepsRunningATimerAndStopsWhenItIsSwitchedOff) {
    Driven d;
    int runs = 0;
    Timer& ticking = d.timers.Add("Ticking", 30, [&] { ++runs; });
    d.Handle([&] { ticking.SetEnabled(true); });
    RunUntil([&] { return runs >= 3; }, 5000);
    EXPECT_GE(runs, 3);
    // Switched off: armed for nothing, it never runs again.
    d.Handle([&] { ticking.SetEnabled(false); });
    const int after = runs;
    const long wakeUps = d.driver.WakeUps();
    RunUntil([] { return false; }, 150);
    EXPECT_EQ(runs, after);
    EXPECT_EQ(d.driver.WakeUps(), wakeUps);
}

TEST(RealtimeDriver, AHandlerThatChangesNoTimerLeavesTheWakeUpAsItWas) {
    Driven d;
    d.Handle([&] { d.shortOne.SetEnabled(true); });
    for (int i = 0; i < 5; ++i) d.Handle([] {});
    RunUntil([&] { return d.shortRanAt.has_value(); }, 5000);
    ASSERT_TRUE(d.shortRanAt);
    EXPECT_LT(*d.shortRanAt, 2000);
    EXPECT_GE(d.timers.Now(), 100);
}

// No Sync or Rearm by hand: the scheduler's notice alone must bring the wake-up forward from the
// moment it is armed for.
TEST(RealtimeDriver, ATimerStartedForEarlierThanTheArmedWakeUpRunsOnItsOwnTime) {
    Scheduler timers;
    RealtimeDriver driver{timers, nullptr};
    std::optional<Millis> longRanAt, shortRanAt;
    Timer& longOne = timers.Add("Long", 300, [&] { longRanAt = timers.Now(); });
    Timer& shortOne = timers.Add("Short", 100, [&] { shortRanAt = timers.Now(); });
    longOne.SetEnabled(true);
    shortOne.SetEnabled(true);
    RunUntil([&] { return shortRanAt.has_value(); }, 5000);
    ASSERT_TRUE(shortRanAt);
    EXPECT_GE(*shortRanAt, 100);
    EXPECT_LT(*shortRanAt, 300) << "the short timer waited for the wake-up of the long one";
}

} // namespace
} // namespace kb
