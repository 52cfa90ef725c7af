/*
 * Pins the arithmetic and the time source behind the game's random draws, and the table of
 * densities. A draw is a pure function of a clock reading in milliseconds, so fixed readings give
 * fixed values. The virtual wall clock takes its movement from a Scheduler, which lets a test
 * choose those readings exactly.
 */
#include "game/clock_seeded_draw.h"
#include "game/density_table.h"
#include "time/virtual_wall_clock.h"
#include "time/wall_clock.h"

#include <gtest/gtest.h>

namespace kb {
namespace {

// For 1000 ms over 100 the product plus one is 134775813001, which leaves 1631826825 modulo 2^32;
// times 100 and shifted right by 32 bits that is 37.
TEST(ClockSeededDraw, FollowsTheSeedFormula) {
    struct Case {
        std::int64_t ms;
        std::uint32_t n;
        std::uint32_t expected;
    };
    // seed := ms * 134775813 + 1 (mod 2^32); value := (seed * n) >> 32, worked out by hand.
    for (const Case& c :
         {Case{0, 100, 0}, Case{1, 100, 3}, Case{1000, 100, 37}, Case{43200000, 3, 1},
          Case{86399999, 4, 2}, Case{12345678, 100, 62}, Case{12345678, 3, 1}})
        EXPECT_EQ(ClockSeededDraw(c.ms, c.n), c.expected) << c.ms << " over " << c.n;
}

TEST(ClockSeededDraw, TheSameReadingGivesTheSameValue) {
    for (std::int64_t ms : {0LL, 777LL, 86399999LL})
        EXPECT_EQ(ClockSeededDraw(ms, 100), ClockSeededDraw(ms, 100));
}

TEST(VirtualWallClock, MovesWithVirtualTimeFromWhereItWasSet) {
    Scheduler s;
    VirtualWallClock clock(&s);
    EXPECT_EQ(clock.Utc().Milliseconds(), 0);
    s.AdvanceTo(500);
    // Set at virtual time 500 and read at 650, the clock has gone on 150 ms, past midnight to
    // 00:00:00.050.
    clock.Set({23, 59, 59, 900});
    s.AdvanceTo(650);
    const TimeOfDay t = clock.Local();
    EXPECT_EQ((std::array{t.hour, t.minute, t.second, t.millisecond}), (std::array{0, 0, 0, 50}));
    // A draw repeated because the reading has not moved waits a millisecond first.
    const auto before = clock.Utc().Milliseconds();
    // Waiting moves the scheduler itself, from 650 to 651, so no real time passes.
    clock.AwaitNextMillisecond();
    EXPECT_EQ(clock.Utc().Milliseconds(), before + 1);
    EXPECT_EQ(s.Now(), 651);
}

TEST(DensityTable, RowsPastTenRepeatRowTen) {
    DensityTableType table{};
    FillDensityTable(table);
    EXPECT_EQ(table[1], (std::array<int, 8>{0, 75, 70, 70, 65, 65, 60, 50}));
    EXPECT_EQ(table[7], (std::array<int, 8>{0, 65, 60, 55, 55, 50, 45, 35}));
    EXPECT_EQ(table[10], (std::array<int, 8>{0, 60, 55, 50, 45, 40, 35, 30}));
    // Rows 11 to 20 must be filled as well, or they would still hold the zeros of the empty table.
    for (int row = 11; row <= 20; ++row) EXPECT_EQ(table[row], table[10]) << "row " << row;
}

} // namespace
} // namespace kb
