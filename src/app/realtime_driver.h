#pragma once

#include "time/scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kb {

// Runs the timers on the monotonic clock: one wake-up armed for the exact moment the earliest
// run falls due, and every run that is due then. On Linux the wake-up is a timer file of the
// kernel, armed for that absolute moment: a toolkit timer would ride on poll's timeout, which
// the kernel lets overrun by a thousandth of its length (a second's wait, a millisecond late).
class RealtimeDriver final : public QObject {
public:
    RealtimeDriver(Scheduler& scheduler, std::function<void()> afterRuns);
    ~RealtimeDriver() override;

    // Brings the timers' clock to the present (running what is due); call before a handler
    // that may start or stop timers, so their periods count from the right moment.
    void Sync();
    // Arms the wake-up for the earliest due run; call after such a handler.
    void Rearm();

    // Told at every wake-up, before the runs it makes: the millisecond the earliest of them fell
    // due and the clock's reading then, in ns. For measurements.
    std::function<void(Millis due, qint64 nowNs)> onWake;
    // How often the driver has woken up.
    long WakeUps() const { return wakeUps_; }

private:
    void Fire();
    void Arm(Millis due);
    // Time since the driver started, on the clock the wake-ups are armed on.
    qint64 NowNs() const;

    Scheduler& scheduler_;
    std::function<void()> afterRuns_;
    QElapsedTimer elapsed_;
    QTimer timer_; // where there is no timer file
    int timerFile_ = -1;
    qint64 startNs_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    Millis armedFor_ = 0;
    bool armed_ = false;
    long wakeUps_ = 0;
};

} // namespace kb
