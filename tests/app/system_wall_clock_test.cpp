// The computer's clock as the rules use it: the quiet-column draw waits on it for the next
// millisecond, and counts one millisecond on the timers' clock for each wait.
#include "app/system_wall_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace kb {
namespace {

TEST(SystemWallClock, AWaitForTheNextMillisecondEndsWithTheClockOnALaterOne) {
    SystemWallClock clock;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t before = clock.Utc().Milliseconds();
        clock.AwaitNextMillisecond();
        const std::int64_t after = clock.Utc().Milliseconds();
        // A day turning over reads as an earlier millisecond.
        EXPECT_NE(after, before);
        // It waits for the clock, not for a fixed time: never a second, even on a busy machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

} // namespace
} // namespace kb
