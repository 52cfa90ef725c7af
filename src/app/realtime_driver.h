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
// run falls due, and every run that is due then. It listens to the scheduler: a change that
// brings the earliest run forward re-arms it, and input brings the clock to the present through
// it, so nobody else has to remember either. On Linux the wake-up is a timer file of the
// kernel, armed for that absolute moment: a toolkit timer would ride on poll's timeout, which
// the kernel lets overrun by a thousandth of its length (a second's wait, a millisecond late).
class RealtimeDriver final : public QObject {
public:
    RealtimeDriver(Scheduler& scheduler, std::function<void()> afterRuns);
    ~RealtimeDriver() override;

    // Brings the timers' clock to the present (running what is due), as input does through the
    // scheduler before it starts or stops timers, so their periods count from the right moment.
    void Sync();
    // Arms the wake-up for the earliest due run. The scheduler's notice does it when that run
    // comes earlier; a run that went later or away costs at most a wake-up that finds nothing
    // due, unless this is called.
    void Rearm();
    // How the timers come to the clock's present `now` at a wake-up or an input: by default
    // every overdue timer runs once (Scheduler::CatchUpTo); the device's own rule
    // (Device::CatchUpTo) runs each at its millisecond while a game is recorded or replayed.
    std::function<void(Millis now)> catchUp;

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
    // The runs of a wake-up are going on: it re-arms once they are over.
    bool firing_ = false;
    long wakeUps_ = 0;
};

} // namespace kb
