#pragma once

#include "time/scheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace kb {

// Runs the timers on the monotonic clock: one precise timer armed for the earliest due run.
class RealtimeDriver final : public QObject {
public:
    RealtimeDriver(Scheduler& scheduler, std::function<void()> afterRuns);

    // Brings the timers' clock to the present (running what is due); call before a handler
    // that may start or stop timers, so their periods count from the right moment.
    void Sync();
    // Arms the timer for the earliest due run; call after such a handler.
    void Rearm();

    // Told at every wake-up of the timer, before the runs it makes: the millisecond the
    // earliest of them fell due and the clock's reading then, in ns. For measurements.
    std::function<void(Millis due, qint64 nowNs)> onWake;
    // How often the timer has fired, early parts of long waits included.
    long WakeUps() const { return wakeUps_; }

private:
    void Fire();

    Scheduler& scheduler_;
    std::function<void()> afterRuns_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    Millis armedFor_ = 0;
    long wakeUps_ = 0;
};

} // namespace kb
