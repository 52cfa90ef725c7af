// The zoom's arithmetic, which every frontend shares: the factors a screen allows, the steps of
// the keys, the value kept in the store, the sizes, and the points between 1x and the zoom.
#include "device/zoom.h"
#include "memory_store.h"
#include "settings/setting_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kb {
namespace {

TEST(Zoom, TheLargestFactorIsTheLargestQuarterAtWhichTheWholeDeviceFits) {
    struct Case {
        int width, height;
        double largest;
    };
    const Case cases[] = {
        {100, 100, 0.5},    {165, 290, 0.5},    {329, 580, 1},      {1024, 768, 1.25},
        {1280, 1024, 1.75}, {1920, 1080, 1.75}, {1920, 1015, 1.75}, {1920, 1014, 1.5},
        {658, 1160, 2},     {1920, 1200, 2},    {2560, 1440, 2.25}, {3840, 2160, 3.5},
        {5120, 2880, 4},    {7680, 4320, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom::LargestFitting(c.width, c.height), c.largest)
            << c.width << " x " << c.height;
}

TEST(Zoom, AStepGoesAQuarterAtATimeWithinWhatFits) {
    struct Case {
        double current;
        int step;
        double largest, expected;
    };
    const Case cases[] = {
        {1, +1, 2, 1.25},
        {1.75, +1, 1.75, 1.75},
        {1.5, +1, 4, 1.75},
        {3.75, +1, 9, 4},
        {4, +1, 9, 4},
        {4, -1, 4, 3.75},
        {1, -1, 4, 0.75},
        {0.75, -1, 4, 0.5},
        {0.5, -1, 4, 0.5},
        // A size between the quarters goes to the quarter beside it.
        {1.3, +1, 4, 1.5},
        {1.3, -1, 4, 1.25},
        {0.6, -1, 4, 0.5},
        // On a screen smaller than the one it was made for, a step up leaves it as it is.
        {3, +1, 2, 3},
        {3, -1, 1, 2.75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom::Stepped(c.current, c.step, c.largest), c.expected)
            << c.current << " by " << c.step << " up to " << c.largest;
}

TEST(Zoom, AFactorIsWrittenAsAPlainDecimalOfAtMostTwoPlaces) {
    struct Case {
        const char* text;
        std::optional<double> factor;
    };
    const Case cases[] = {
        {"1", 1},      {"2", 2},    {"4", 4},      {"0.5", 0.5}, {"1.5", 1.5}, {"2.75", 2.75},
        {"1.30", 1.3}, {"04", 4},   {"0.49", {}},  {"4.01", {}}, {"5", {}},    {"0", {}},
        {"1.", {}},    {".5", {}},  {"1.755", {}}, {"+2", {}},   {"-1", {}},   {" 2", {}},
        {"2 ", {}},    {"1e0", {}}, {"1,5", {}},   {"", {}},     {"two", {}},  {"100", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(zoom::Parse(c.text), c.factor) << '"' << c.text << '"';
    for (const double f : {0.5, 0.75, 1.0, 1.3, 1.75, 2.0, 2.05, 4.0})
        EXPECT_EQ(zoom::Parse(zoom::Text(f)), f) << zoom::Text(f);
    EXPECT_EQ(zoom::Text(2), "2");
    EXPECT_EQ(zoom::Text(2.75), "2.75");
    EXPECT_EQ(zoom::Text(1.5), "1.5");
}

TEST(Zoom, TheStoreKeepsWholeFactorsAsBeforeAndOthersInPercent) {
    struct Case {
        std::optional<int> stored;
        double read;
    };
    const Case cases[] = {
        {std::nullopt, 1}, {1, 1},      {2, 2},     {3, 3},    {4, 4},   {50, 0.5}, {75, 0.75},
        {175, 1.75},       {275, 2.75}, {130, 1.3}, {400, 4},  {200, 2}, {0, 1},    {5, 1},
        {49, 1},           {401, 1},    {-2, 1},    {-175, 1},
    };
    for (const Case& c : cases) {
        test::MemoryStore store;
        if (c.stored) store.Set(setting::Zoom, *c.stored);
        EXPECT_EQ(zoom::Stored(store), c.read) << c.stored.value_or(-999);
    }
    struct Written {
        double factor;
        int stored;
    };
    for (const Written w :
         {Written{3, 3}, Written{1, 1}, Written{1.75, 175}, Written{0.5, 50}, Written{2.75, 275}}) {
        test::MemoryStore store;
        zoom::Store(store, w.factor);
        EXPECT_EQ(store.Stored("zoom"), w.stored) << w.factor;
        EXPECT_EQ(zoom::Stored(store), w.factor) << w.factor;
    }
}

TEST(Zoom, TheSizeIsRoundedAndWholeFactorsAreExact) {
    struct Case {
        double factor;
        zoom::Size size;
    };
    for (const Case c :
         {Case{1, {329, 580}}, Case{2, {658, 1160}}, Case{4, {1316, 2320}}, Case{0.5, {165, 290}},
          Case{1.5, {494, 870}}, Case{1.75, {576, 1015}}, Case{2.75, {905, 1595}}})
        EXPECT_EQ(zoom::Shown(c.factor), c.size) << c.factor;
}

TEST(Zoom, AWindowPixelBelongsToTheDevicePixelItsMiddleLiesIn) {
    struct Case {
        double factor;
        zoom::WindowPoint at, device;
    };
    const Case cases[] = {
        // Whole factors: the plain division, left of and above the device included.
        {2, {0, 0}, {0, 0}},
        {2, {5, 1}, {2, 0}},
        {3, {8, 8}, {2, 2}},
        {2, {-1, -2}, {-1, -1}},
        {3, {-3, -4}, {-1, -2}},
        {1, {7, 579}, {7, 579}},
        // 1.5x, 494 x 870: across, 494 pixels for 329; down, three for every two.
        {1.5, {0, 0}, {0, 0}},
        {1.5, {1, 1}, {0, 1}},
        {1.5, {2, 2}, {1, 1}},
        {1.5, {150, 300}, {100, 200}},
        {1.5, {493, 869}, {328, 579}},
        {1.5, {494, 870}, {329, 580}},
        {1.5, {-1, -1}, {-1, -1}},
        // 2.75x, 905 x 1595.
        {2.75, {2, 2}, {0, 0}},
        {2.75, {3, 3}, {1, 1}},
        {2.75, {275, 165}, {100, 60}},
        {2.75, {904, 1594}, {328, 579}},
        // Below 1x several device pixels share a window pixel.
        {0.5, {0, 0}, {0, 1}},
        {0.5, {164, 289}, {328, 579}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoom::DevicePoint(c.at, c.factor), c.device)
            << c.at.x << "," << c.at.y << " at " << c.factor;
    // From 1x up every device pixel has a window pixel, and its first one reaches it.
    for (int hundredths = 100; hundredths <= 400; ++hundredths) {
        const double factor = hundredths / 100.0;
        for (int d = 0; d <= 580; ++d) {
            const zoom::WindowPoint first = zoom::FirstShown({d, d}, factor);
            const zoom::WindowPoint before = zoom::DevicePoint({first.x - 1, first.y - 1}, factor);
            ASSERT_EQ(zoom::DevicePoint(first, factor), (zoom::WindowPoint{d, d})) << factor;
            ASSERT_EQ(before, (zoom::WindowPoint{d - 1, d - 1})) << factor << " " << d;
        }
    }
}

TEST(Zoom, ABoxIsTheWindowPixelsThatBelongToIt) {
    EXPECT_EQ(zoom::Scaled(Rect{175, 446, 19, 11}, 3), (Rect{525, 1338, 57, 33}));
    EXPECT_EQ(zoom::Scaled(Rect{0, 0, 329, 580}, 2.75), (Rect{0, 0, 905, 1595}));
    EXPECT_EQ(zoom::Scaled(Rect{1, 1, 2, 2}, 1.5), (Rect{2, 1, 3, 3}));
    EXPECT_EQ(zoom::Scaled(Rect{100, 60, 1, 1}, 2.75), (Rect{275, 165, 3, 3}));
}

} // namespace
} // namespace kb
