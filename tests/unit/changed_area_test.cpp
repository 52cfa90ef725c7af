/*
 * Checks how ChangedArea reduces a pile of changed boxes to a few to repaint. The screen is cut
 * into horizontal strips, and each strip answers with one bounding box of what changed in it. One
 * test throws a thousand pseudo-random boxes at it and checks the properties that must hold for
 * any input; the table of cases then pins the exact boxes for small inputs.
 */
#include "screen/changed_area.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kb {
namespace {

constexpr int kW = 329, kH = 580, kStrips = 20; // the device's screen, 29-pixel strips

bool Covered(const std::vector<Rect>& boxes, int x, int y) {
    for (const Rect& b : boxes)
        if (b.Contains(x, y)) return true;
    return false;
}

// The boxes a reset changes: many, of every size, overlapping, some past the screen's edges.
std::vector<Rect> ManyBoxes() {
    // The seed is fixed, so every run gets the same boxes. The low eight bits of `s` are shifted
    // out because the low bits of such a generator repeat after short periods.
    std::vector<Rect> boxes;
    std::uint32_t s = 7;
    const auto next = [&s](int below) {
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 8) % static_cast<std::uint32_t>(below));
    };
    // Corners run from -20 to 348 across and from -20 to 599 down, so boxes stick out past all
    // four edges.
    for (int i = 0; i < 1000; ++i)
        boxes.push_back({next(kW + 40) - 20, next(kH + 40) - 20, 1 + next(60), 1 + next(90)});
    return boxes;
}

TEST(ChangedArea, CoversEveryChangedPixelWithAFewBoxesThatLieOneBelowTheOther) {
    ChangedArea area(kW, kH, kStrips);
    const std::vector<Rect> changed = ManyBoxes();
    for (const Rect& r : changed) area.Add(r);
    const std::vector<Rect> boxes = area.Boxes();
    ASSERT_FALSE(area.Empty());
    EXPECT_LE(boxes.size(), static_cast<std::size_t>(kStrips));
    // Boxes in order from top to bottom that never share a row mean no pixel is painted twice.
    for (std::size_t i = 1; i < boxes.size(); ++i)
        EXPECT_LE(boxes[i - 1].Bottom(), boxes[i].y) << "box " << i;
    // Only the part of a box on the screen has to be covered, so the loops are clipped to it.
    for (const Rect& r : changed)
        for (int y = std::max(r.y, 0); y < std::min(r.Bottom(), kH); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.Right(), kW); ++x)
                ASSERT_TRUE(Covered(boxes, x, y)) << x << "," << y;
    // A box that equals its own cut with the screen has no part outside it.
    for (const Rect& b : boxes) EXPECT_EQ(b.Intersected({0, 0, kW, kH}), b);
}

struct Case {
    const char* name;
    std::vector<Rect> added;
    bool empty;
    std::vector<Rect> boxes;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ChangedAreaOf : public ::testing::TestWithParam<Case> {};

// Strips begin at rows 0, 29, 58 and so on. The box with rows 50 to 69 is therefore cut at 58 into
// 8 and 12 rows. Two boxes in one strip become their union, here columns 40 to 104, which gives
// the width 65 although the columns between them did not change.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ChangedAreaOf,
    ::testing::Values(
        Case{"nothing", {}, true, {}}, Case{"an empty box", {{10, 10, 0, 5}}, true, {}},
        // Changed, but there is nothing on the screen to paint.
        Case{"a box off the screen", {{-50, 10, 20, 20}}, false, {}},
        // A small change is painted again exactly.
        Case{"one box within a strip", {{40, 60, 12, 8}}, false, {{40, 60, 12, 8}}},
        Case{
            "two boxes in one strip", {{40, 60, 12, 8}, {100, 62, 5, 3}}, false, {{40, 60, 65, 8}}},
        Case{
            "a box across two strips", {{5, 50, 10, 20}}, false, {{5, 50, 10, 8}, {5, 58, 10, 12}}},
        Case{"a box past the bottom edge", {{300, 570, 50, 50}}, false, {{300, 570, 29, 10}}}));

TEST_P(ChangedAreaOf, IsTheBoundingBoxOfEachStrip) {
    const Case& c = GetParam();
    ChangedArea area(kW, kH, kStrips);
    for (const Rect& r : c.added) area.Add(r);
    EXPECT_EQ(area.Empty(), c.empty);
    EXPECT_EQ(area.Boxes(), c.boxes);
}

} // namespace
} // namespace kb
