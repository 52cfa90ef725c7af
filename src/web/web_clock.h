#pragma once

#include "time/virtual_wall_clock.h"
#include "time/wall_clock.h"

namespace kb::web {

// The time of day as the page reads it: the browser's own clock, or (for tests and the script
// driver) a virtual one that moves only with the timers' time.
class WebWallClock final : public WallClock {
public:
    // The virtual clock moves with these timers.
    void Attach(Scheduler& timers) { virtual_.Attach(timers); }

    void UseVirtual(bool on) { useVirtual_ = on; }
    bool Virtual() const { return useVirtual_; }
    VirtualWallClock& VirtualClock() { return virtual_; }

    TimeOfDay Local() const override;
    TimeOfDay Utc() const override;
    void AwaitNextMillisecond() override;

private:
    bool useVirtual_ = false;
    VirtualWallClock virtual_;
};

} // namespace kb::web
