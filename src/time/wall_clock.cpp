/*
 * Splits a millisecond count into a time of day, wrapping by whole days either way.
 */
#include "time/wall_clock.h"

namespace kb {

TimeOfDay TimeOfDay::FromMilliseconds(std::int64_t ms) {
    constexpr std::int64_t kDay = 24LL * 60 * 60 * 1000;
    // Adding kDay lifts negative remainders: -1 becomes 86399999, or 23:59:59.999.
    ms = ((ms % kDay) + kDay) % kDay;
    TimeOfDay t;
    t.millisecond = static_cast<int>(ms % 1000);
    t.second = static_cast<int>(ms / 1000 % 60);
    t.minute = static_cast<int>(ms / 60000 % 60);
    t.hour = static_cast<int>(ms / 3600000);
    return t;
}

} // namespace kb
