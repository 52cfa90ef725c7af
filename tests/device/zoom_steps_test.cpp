// What fits a page's room: the largest quarter step, beyond the keys' largest in a large room.
#include "device/zoom_steps.h"

#include <gtest/gtest.h>

#include <optional>

namespace kb {
namespace {

TEST(ZoomSteps, TheLargestFittingSizeIsTheQuarterStepBelowTheFit) {
    struct Case {
        double width, height, largest;
    };
    const Case cases[] = {
        // Room in CSS pixels: a phone, a laptop, monitors, a room too small for half the size.
        {375, 553, 0.75}, {1280, 800, 1.25}, {1920, 1080, 1.75}, {2560, 1440, 2.25}, {329, 580, 1},
        {328, 580, 0.75}, {100, 100, 0.5},   {1400, 2400, 4},    {2000, 4000, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom::LargestFittingSize(c.width, c.height), c.largest)
            << c.width << " x " << c.height;
}

} // namespace
} // namespace kb
