#pragma once

#include <cstdint>

namespace kb {

struct TimeOfDay {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    std::int64_t Milliseconds() const {
        return ((static_cast<std::int64_t>(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    }
    static TimeOfDay FromMilliseconds(std::int64_t ms);
};

// The time of day as the game reads it: local for the clock it shows, UTC for its draws.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual TimeOfDay Local() const = 0;
    virtual TimeOfDay Utc() const = 0;
    // Waits until the reading has moved on by at least a millisecond.
    virtual void AwaitNextMillisecond() = 0;
};

} // namespace kb
