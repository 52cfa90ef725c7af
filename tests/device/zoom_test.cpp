// The zoom's arithmetic, which every frontend shares: the factors a screen allows, the steps of
// the keys, the value kept in the store, and the boxes and points between 1x and the zoom.
#include "device/zoom.h"
#include "memory_store.h"
#include "settings/setting_names.h"

#include <gtest/gtest.h>

#include <optional>

namespace kb {
namespace {

TEST(Zoom, TheLargestFactorIsTheLargestAtWhichTheWholeDeviceFits) {
    struct Case {
        int width, height, largest;
    };
    const Case cases[] = {
        {100, 100, 1},   {329, 580, 1},   {1024, 768, 1},  {657, 1160, 1},  {658, 1160, 2},
        {1920, 1170, 2}, {1920, 1200, 2}, {3840, 2160, 3}, {5120, 2880, 4}, {7680, 4320, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom::LargestFitting(c.width, c.height), c.largest)
            << c.width << " x " << c.height;
}

TEST(Zoom, AStepGoesOneFactorAtATimeWithinWhatFits) {
    struct Case {
        int current, step, largest, expected;
    };
    const Case cases[] = {
        {1, +1, 2, 2},
        {2, +1, 2, 2},
        {1, +1, 1, 1},
        {3, +1, 4, 4},
        {4, +1, 9, 4},
        {4, -1, 4, 3},
        {2, -1, 2, 1},
        {1, -1, 4, 1},
        // On a screen smaller than the one it was made for, a step up leaves it as it is.
        {3, +1, 2, 3},
        {3, -1, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom::Stepped(c.current, c.step, c.largest), c.expected)
            << c.current << " by " << c.step << " up to " << c.largest;
}

TEST(Zoom, TheStoredFactorReadsAsOneUnlessItIsAFactor) {
    const std::optional<int> stored[] = {std::nullopt, 1, 2, 3, 4, 0, 5, -2, 400};
    for (const std::optional<int> value : stored) {
        test::MemoryStore store;
        if (value) store.Set(setting::Zoom, *value);
        const int expected = value && *value >= 1 && *value <= 4 ? *value : 1;
        EXPECT_EQ(zoom::Stored(store), expected) << value.value_or(-999);
    }
    test::MemoryStore store;
    zoom::Store(store, 3);
    EXPECT_EQ(store.Stored("zoom"), 3);
    EXPECT_EQ(zoom::Stored(store), 3);
}

TEST(Zoom, BoxesAndPointsGoBetweenOneTimesAndTheZoom) {
    EXPECT_EQ(zoom::Scaled(Rect{175, 446, 19, 11}, 3), (Rect{525, 1338, 57, 33}));
    struct Point {
        int at, factor, unscaled;
    };
    for (const Point p : {Point{0, 2, 0}, Point{1, 2, 0}, Point{5, 2, 2}, Point{8, 3, 2},
                          Point{-1, 2, -1}, Point{-3, 3, -1}, Point{-4, 3, -2}, Point{7, 1, 7}})
        EXPECT_EQ(zoom::Unscaled(p.at, p.factor), p.unscaled) << p.at << " at " << p.factor;
    // The 1x pixels that cover a box of the zoomed window, even one that cuts through them.
    EXPECT_EQ(zoom::Covering(Rect{1, 1, 3, 3}, 2), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(zoom::Covering(Rect{2, 2, 2, 2}, 2), (Rect{1, 1, 1, 1}));
    EXPECT_EQ(zoom::Covering(Rect{0, 0, 987, 1740}, 3), (Rect{0, 0, 329, 580}));
    EXPECT_EQ(zoom::Covering(Rect{5, 5, 0, 4}, 2), (Rect{}));
}

} // namespace
} // namespace kb
