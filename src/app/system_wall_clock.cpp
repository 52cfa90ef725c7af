/*
 * Reads the system clock once per call and splits that one instant into hours, minutes, seconds
 * and milliseconds, so the parts belong together.
 */
#include "app/system_wall_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace kb {
namespace {

TimeOfDay Read(bool local) {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    if (local)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    // The remainder is the millisecond within the second: a count of 1234567 gives 567.
    return {parts.tm_hour, parts.tm_min, parts.tm_sec, static_cast<int>(ms.count() % 1000)};
}

} // namespace

TimeOfDay SystemWallClock::Local() const {
    return Read(true);
}
TimeOfDay SystemWallClock::Utc() const {
    return Read(false);
}

void SystemWallClock::AwaitNextMillisecond() {
    // Any different value ends the wait, so a clock set back does too.
    const auto start = Utc().Milliseconds();
    while (Utc().Milliseconds() == start) std::this_thread::yield();
}

} // namespace kb
