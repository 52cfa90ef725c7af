#include "app/realtime_driver.h"

#include <algorithm>

namespace kb {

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
    const Millis wait = std::max<Millis>(0, *due - elapsed_.elapsed());
    timer_.start(static_cast<int>(std::min<Millis>(wait, 24LL * 3600 * 1000)));
}

void RealtimeDriver::Fire() {
    Sync();
    if (afterRuns_) afterRuns_();
    Rearm();
}

} // namespace kb
