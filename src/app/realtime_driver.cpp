#include "app/realtime_driver.h"

#include <algorithm>

namespace kb {
namespace {

// Linux lets a sleep of D ms overrun by D / 1000 (the slack it allows poll timeouts), on top of
// the toolkit's whole milliseconds: a wait longer than this ends that much early, and the rest
// is waited from close by, where the slack is a few microseconds.
constexpr Millis kCloseBy = 50;
Millis Lead(Millis wait) {
    return wait / 1000 + 2;
}
constexpr Millis kLongest = 24LL * 3600 * 1000;

} // namespace

RealtimeDriver::RealtimeDriver(Scheduler& scheduler, std::function<void()> afterRuns)
    : scheduler_(scheduler), afterRuns_(std::move(afterRuns)) {
    elapsed_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
}

void RealtimeDriver::Sync() {
    scheduler_.CatchUpTo(elapsed_.elapsed());
}

void RealtimeDriver::Rearm() {
    const auto due = scheduler_.NextDue();
    if (!due) {
        timer_.stop();
        return;
    }
    armedFor_ = *due;
    Millis wait = std::max<Millis>(0, *due - elapsed_.elapsed());
    if (wait > kCloseBy) wait -= Lead(wait);
    timer_.start(static_cast<int>(std::min(wait, kLongest)));
}

void RealtimeDriver::Fire() {
    ++wakeUps_;
    // The first part of a long wait: nothing is due yet.
    if (elapsed_.elapsed() < armedFor_) {
        Rearm();
        return;
    }
    if (onWake) onWake(armedFor_, elapsed_.nsecsElapsed());
    Sync();
    if (afterRuns_) afterRuns_();
    Rearm();
}

} // namespace kb
