// The sizes between the whole factors: what fits a room, the keys' quarter steps, and the text a
// size is kept as, which still reads the whole factors kept before.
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

TEST(ZoomSteps, AStepGoesAQuarterAtATimeWithinWhatFitsAndFour) {
    struct Case {
        double current;
        int step;
        double largest, expected;
    };
    const Case cases[] = {
        {1, +1, 2, 1.25},
        {1.75, +1, 1.75, 1.75},
        {3.75, +1, 9, 4},
        {4, +1, 9, 4},
        {1, -1, 4, 0.75},
        {0.5, -1, 4, 0.5},
        {0.75, -1, 4, 0.5},
        // Off the steps (a size that came from elsewhere): down to the step below, up to the next.
        {1.3, -1, 4, 1.25},
        {1.3, +1, 4, 1.5},
        // Larger than what fits here (a room grown smaller): a step up leaves it, a step down takes
        // it one step down.
        {3, +1, 2, 3},
        {3, -1, 2, 2.75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom::SteppedSize(c.current, c.step, c.largest), c.expected)
            << c.current << " " << c.step << " within " << c.largest;
}

TEST(ZoomSteps, ASizeIsKeptAsTextThatReadsBackAndTheWholeFactorsKeptBeforeStillRead) {
    for (double size : {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 2.75, 3.5, 4.0})
        EXPECT_EQ(zoom::ParseSize(zoom::SizeText(size)), size) << zoom::SizeText(size);
    EXPECT_EQ(zoom::SizeText(2), "2");
    EXPECT_EQ(zoom::SizeText(1.75), "1.75");
    EXPECT_EQ(zoom::SizeText(2.5), "2.5");
    struct Case {
        const char* text;
        std::optional<double> size;
    };
    const Case cases[] = {
        {"1", 1},
        {"4", 4},
        {"2.50", 2.5},
        {"0.5", 0.5},
        {"0", std::nullopt},
        {"5", std::nullopt},
        {"4.25", std::nullopt},
        {"1.3", std::nullopt},
        {"0.25", std::nullopt},
        {"", std::nullopt},
        {"1.", std::nullopt},
        {".5", std::nullopt},
        {" 2", std::nullopt},
        {"2x", std::nullopt},
        {"+2", std::nullopt},
        {"1.755", std::nullopt},
        {"12", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(zoom::ParseSize(c.text), c.size) << '"' << c.text << '"';
}

} // namespace
} // namespace kb
