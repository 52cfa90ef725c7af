#pragma once

#include "time/scheduler.h"
#include "time/wall_clock.h"

namespace kb {

// A time of day that moves only with the scheduler's virtual time. Local time and UTC read
// alike. Waiting for the next millisecond lets a millisecond pass.
class VirtualWallClock final : public WallClock {
public:
    explicit VirtualWallClock(Scheduler* scheduler = nullptr) : scheduler_(scheduler) {}

    void Attach(Scheduler& scheduler) { scheduler_ = &scheduler; }
    // From now on the clock reads `t`, moving on with virtual time.
    void Set(const TimeOfDay& t) {
        base_ = t.Milliseconds();
        setAt_ = Now();
    }

    TimeOfDay Local() const override { return TimeOfDay::FromMilliseconds(base_ + Now() - setAt_); }
    TimeOfDay Utc() const override { return Local(); }
    void AwaitNextMillisecond() override {
        if (scheduler_) scheduler_->Pass(1);
    }

private:
    Millis Now() const { return scheduler_ ? scheduler_->Now() : 0; }

    Scheduler* scheduler_;
    Millis base_ = 0;
    Millis setAt_ = 0;
};

} // namespace kb
