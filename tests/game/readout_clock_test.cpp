// The readout of numbers and the 12-hour clock.
#include "game_rig.h"

#include <gtest/gtest.h>

#include <string>

namespace kb::test {
namespace {

struct NumberCase {
    int value;
    // The four places from left to right, with "_" for one that shows nothing.
    const char* reads;
};

class NumberReadoutTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberReadoutTest, ShowsTheLastThreeDigitsWithTheFirstPlaceBlank) {
    GameRig rig; // the reset state: AM and the colon lit, PM dark
    int value = GetParam().value;
    // Called straight on the core with no game begun, so nothing else writes to the digits.
    rig.core.TrasformaScore(value);
    EXPECT_EQ(rig.readout(), GetParam().reads);
    // The marks around the digits are not the number's.
    EXPECT_TRUE(rig.isLit("Im_TimeAM"));
    EXPECT_TRUE(rig.isLit("Im_TimePP"));
    EXPECT_FALSE(rig.isLit("Im_TimePM"));
}

// Thousands are dropped: 2047 reads 047. Numbers below zero read 000, not their digits.
INSTANTIATE_TEST_SUITE_P(Values, NumberReadoutTest,
                         ::testing::Values(NumberCase{0, "_000"}, NumberCase{9, "_009"},
                                           NumberCase{10, "_010"}, NumberCase{999, "_999"},
                                           NumberCase{1000, "_000"}, NumberCase{2047, "_047"},
                                           NumberCase{-1, "_000"}, NumberCase{-2047, "_000"}),
                         [](const ::testing::TestParamInfo<NumberCase>& info) {
                             // GoogleTest names cannot hold a minus sign, so -1 becomes "Minus1".
                             const int v = info.param.value;
                             return (v < 0 ? "Minus" + std::to_string(-v) : std::to_string(v));
                         });

TEST(ReadoutTest, DrawsIntoPlacesTheBlinkHidWithoutShowingThem) {
    GameRig rig;
    // The score blink's dark phase.
    for (int p = 2; p <= 4; ++p) rig.core.Segments.DigitPos[p]->Hide();
    int value = 472;
    rig.core.TrasformaScore(value);
    // digits() tells what is drawn in the places even while they are hidden; readout() tells only
    // what can be seen, hence the two different results.
    EXPECT_EQ(rig.digits(), "_472");
    EXPECT_EQ(rig.readout(), "____");
    for (int p = 2; p <= 4; ++p) EXPECT_FALSE(rig.core.Segments.DigitPos[p]->Visible()) << p;
    // Place 1 was not hidden: its blank comes from the number drawn, not from the blink.
    EXPECT_TRUE(rig.core.Segments.DigitPos[1]->Visible());
}

struct ClockCase {
    int hour;
    int minute;
    const char* reads;
    bool pm;
};

class ClockReadoutTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockReadoutTest, ShowsTheTwelveHourTime) {
    const ClockCase& c = GetParam();
    GameRig rig;
    // Set before the click, because the first tick, 1 ms after it, reads this time.
    rig.clock.Set({c.hour, c.minute, 0, 0});
    rig.clickTime();
    rig.advance(1);
    EXPECT_EQ(rig.readout(), c.reads);
    EXPECT_EQ(rig.isLit("Im_TimePM"), c.pm);
    EXPECT_EQ(rig.isLit("Im_TimeAM"), !c.pm);
    EXPECT_TRUE(rig.isLit("Im_TimePP"));
}

// Both midnight and noon read 1200 and differ only in the mark. At 13:07 the hour becomes 13 - 12
// = 1 with its first place blank, while the minute keeps its zero: "_107".
INSTANTIATE_TEST_SUITE_P(
    Times, ClockReadoutTest,
    ::testing::Values(ClockCase{0, 0, "1200", false}, ClockCase{9, 5, "_905", false},
                      ClockCase{11, 59, "1159", false}, ClockCase{12, 0, "1200", true},
                      ClockCase{13, 7, "_107", true}, ClockCase{23, 59, "1159", true}),
    [](const ::testing::TestParamInfo<ClockCase>& info) {
        // Pads to two digits, so 9:05 is named "At0905".
        const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
        return "At" + two(info.param.hour) + two(info.param.minute);
    });

TEST(ClockTest, FirstReadsOneMillisecondAfterTheReleaseThenEverySecond) {
    GameRig rig;
    rig.clock.Set({9, 5, 59, 0});
    rig.clickTime();
    EXPECT_EQ(rig.readout(), "1200") << "the alarm reading until the first tick";
    rig.advance(1);
    EXPECT_EQ(rig.readout(), "_905");
    // The wall clock has now reached 9:06:00, but the last tick was at 1 ms and the next is due at
    // 1001, so the old minute still stands.
    rig.advance(999);
    EXPECT_EQ(rig.readout(), "_905");
    rig.advance(1);
    EXPECT_EQ(rig.readout(), "_906");
    rig.advance(1000);
    EXPECT_EQ(rig.takeTrace(),
              (std::vector<std::string>{"timer @1 TimerClock", "timer @1001 TimerClock",
                                        "timer @2001 TimerClock"}));
    // The first wait of 1 ms has given way to the steady 1000, and no other timer runs beside the
    // clock.
    EXPECT_EQ(rig.timersOn(), (std::set<std::string>{"TimerClock/1000"}));
}

} // namespace
} // namespace kb::test
