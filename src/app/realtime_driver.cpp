/*
 * Drives the scheduler by real time with a single wake-up, armed for the earliest due timer. Fire
 * brings the scheduler to the present, lets afterRuns_ act and arms the next moment. On Linux a
 * timer file does the waking, and a QTimer stands in where none can be made.
 */
#include "app/realtime_driver.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace kb {
namespace {

// A day in milliseconds, 86,400,000, which fits the int that QTimer takes.
constexpr Millis kLongest = 24LL * 3600 * 1000;

#ifdef __linux__
qint64 MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<qint64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}
#endif

} // namespace

qint64 RealtimeDriver::NowNs() const {
#ifdef __linux__
    if (timerFile_ >= 0) return MonotonicNs() - startNs_;
#endif
    return elapsed_.nsecsElapsed();
}

RealtimeDriver::RealtimeDriver(Scheduler& scheduler, std::function<void()> afterRuns)
    : scheduler_(scheduler), afterRuns_(std::move(afterRuns)) {
    elapsed_.start();
    // During Fire the new moment waits for the Rearm at its end, so a run that sets many timers
    // arms once.
    scheduler_.onEarlierDue = [this](Millis) {
        if (!firing_) Rearm();
    };
    scheduler_.toPresent = [this] { Sync(); };
#ifdef __linux__
    // The timers' clock and the timer file read one clock, so that a run armed for a
    // millisecond wakes up with that millisecond on the clock.
    timerFile_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFile_ >= 0) {
        startNs_ = MonotonicNs();
        notifier_ = std::make_unique<QSocketNotifier>(timerFile_, QSocketNotifier::Read);
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] {
            std::uint64_t expirations = 0;
            // The read uses up the expiry; left unread, it would keep the notifier firing. When
            // there is nothing to read, no run follows.
            if (read(timerFile_, &expirations, sizeof expirations) > 0) Fire();
        });
        return;
    }
#endif
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Fire(); });
}

RealtimeDriver::~RealtimeDriver() {
    // Both hooks capture this driver, and the scheduler is not its own to destroy, so they must
    // not stay behind.
    scheduler_.onEarlierDue = nullptr;
    scheduler_.toPresent = nullptr;
    // The notifier goes before the descriptor it watches is closed.
    notifier_.reset();
#ifdef __linux__
    if (timerFile_ >= 0) close(timerFile_);
#endif
}

void RealtimeDriver::Sync() {
    // Rounded down, so no timer runs early: 12.9 ms counts as 12.
    const Millis now = NowNs() / 1'000'000;
    if (catchUp)
        catchUp(now);
    else
        scheduler_.CatchUpTo(now);
}

void RealtimeDriver::Arm(Millis due) {
#ifdef __linux__
    if (timerFile_ >= 0) {
        // Due times count from startNs_: with a start at 2 s, a due of 1500 is 3 s and 500,000,000
        // ns on the monotonic clock.
        const qint64 ns = startNs_ + due * 1'000'000;
        itimerspec at{};
        at.it_value.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
        at.it_value.tv_nsec = static_cast<long>(ns % 1'000'000'000);
        // A moment already past would disarm rather than fire: a nanosecond stands for it.
        if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0) at.it_value.tv_nsec = 1;
        timerfd_settime(timerFile_, TFD_TIMER_ABSTIME, &at, nullptr);
        return;
    }
#endif
    const Millis wait = std::max<Millis>(0, due - NowNs() / 1'000'000);
    timer_.start(static_cast<int>(std::min(wait, kLongest)));
}

void RealtimeDriver::Rearm() {
    const auto due = scheduler_.NextDue();
    if (!due) {
        armed_ = false;
#ifdef __linux__
        if (timerFile_ >= 0) {
            // An all-zero time disarms a timer file.
            const itimerspec off{};
            timerfd_settime(timerFile_, 0, &off, nullptr);
        }
#endif
        timer_.stop();
        return;
    }
    // Armed already for that moment: a handler that changed no timer costs no system call.
    if (armed_ && armedFor_ == *due) return;
    armed_ = true;
    armedFor_ = *due;
    // A due beyond a day wakes early; nothing is due then, and Fire arms again for the rest.
    // armedFor_ keeps the true due, not the shortened one.
    Arm(std::min<Millis>(*due, NowNs() / 1'000'000 + kLongest));
}

void RealtimeDriver::Fire() {
    ++wakeUps_;
    // The wake-up is spent. Were this still true, Rearm could take the same moment for armed and
    // never wake again.
    armed_ = false;
    if (onWake) onWake(armedFor_, NowNs());
    firing_ = true;
    Sync();
    firing_ = false;
    if (afterRuns_) afterRuns_();
    Rearm();
}

} // namespace kb
