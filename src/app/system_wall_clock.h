#pragma once

#include "time/wall_clock.h"

namespace kb {

// The computer's own clock.
class SystemWallClock final : public WallClock {
public:
    TimeOfDay Local() const override;
    TimeOfDay Utc() const override;
    void AwaitNextMillisecond() override;
};

} // namespace kb
