// What the device says of its readout and its front panel to a screen reader, read from the
// state it is in, in every state the readout has.
#include "device/accessible_text.h"
#include "device/hotspots.h"
#include "game/key_codes.h"
#include "game_rig.h"
#include "settings/setting_names.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kb::test {
namespace {

// One state of the readout: how to reach it from a newly built rig, and the exact text expected
// there. The name becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
struct ReadoutCase {
    const char* name;
    std::function<void(GameRig&)> reach;
    const char* says;
};

// Sets the wall clock to a whole minute and clicks TIME to leave the reset state for the clock.
// The 1 ms advance is needed: until the clock's first tick the readout still shows the alarm
// time's digits.
void ClockAt(GameRig& rig, int hour, int minute) {
    rig.clock.Set({hour, minute, 0, 0});
    rig.clickTime();
    rig.advance(1);
}

// From play on platform 2 with two misses, off the left end: the third miss, and 1700 ms
// later the game over.
void FallToTheGameOver(GameRig& rig) {
    // Starting from two misses lets a single fall end the game.
    rig.core.MissCount = 2;
    rig.core.MostraMiss();
    rig.tap(vk::Left);
    rig.advance(1000);
    rig.tap(vk::Left);
    // Longer than the 1700 ms the game over takes, so the state is reached with time to spare.
    rig.advance(5000);
    // ASSERT returns only from this helper, not from the calling test, which goes on to compare
    // the text as well.
    ASSERT_FALSE(rig.core.InGame);
}

const ReadoutCase kCases[] = {
    {"TheResetState", [](GameRig&) {}, "Reset, 12:00 AM"},
    {"ResetByAcl",
     [](GameRig& rig) {
         rig.startGame(true);
         rig.clickACL();
     },
     "Reset, 12:00 AM"},
    {"TheClockBeforeNoon", [](GameRig& rig) { ClockAt(rig, 10, 42); }, "10:42 AM"},
    {"TheClockAfterMidnight", [](GameRig& rig) { ClockAt(rig, 0, 5); }, "12:05 AM"},
    {"TheClockWithOneHourDigit", [](GameRig& rig) { ClockAt(rig, 13, 7); }, "1:07 PM"},
    {"TheClockAMinuteLater",
     [](GameRig& rig) {
         // The clock stands 1 ms past 11:59 after ClockAt, so another 60,000 ms carries it just
         // past noon and turns AM into PM.
         ClockAt(rig, 11, 59);
         rig.advance(60'000);
     },
     "12:00 PM"},
    {"TimeHeldFromTheReset", [](GameRig& rig) { rig.core.Puls_TimeMouseDown(MouseButton::Left); },
     "Alarm 12:00 PM"},
    {"TimeHeldFromTheClock",
     [](GameRig& rig) {
         ClockAt(rig, 9, 5);
         rig.core.Puls_TimeMouseDown(MouseButton::Left);
     },
     "Alarm 12:00 PM"},
    {"GameAHeld", [](GameRig& rig) { rig.core.Puls_GameAMouseDown(MouseButton::Left); },
     "Best score 234"},
    {"GameBHeld", [](GameRig& rig) { rig.core.Puls_GameBMouseDown(MouseButton::Left); },
     "Best score 7"},
    // The readout shows a stored score's last three digits, and a negative one as 0.
    {"GameAHeldOverALargeStoredScore",
     [](GameRig& rig) {
         rig.core.HiScoreA = 1500;
         rig.core.Puls_GameAMouseDown(MouseButton::Left);
     },
     "Best score 500"},
    {"GameBHeldOverANegativeStoredScore",
     [](GameRig& rig) {
         rig.core.HiScoreB = -5;
         rig.core.Puls_GameBMouseDown(MouseButton::Left);
     },
     "Best score 0"},
    {"TheIntro",
     [](GameRig& rig) {
         // Still in the intro after 100 ms: the text is already the new game's score, no longer
         // the best score that holding GAME A showed.
         rig.clickGameA();
         rig.advance(100);
     },
     "Score 0"},
    {"InPlay",
     [](GameRig& rig) {
         rig.startGame(false);
         rig.core.Score = 120;
         rig.core.TrasformaScore(rig.core.Score);
     },
     "Score 120"},
    // Pressed in a game, a game button only shows its picture pressed.
    {"GameBHeldInPlay",
     [](GameRig& rig) {
         rig.startGame(true);
         rig.core.Puls_GameBMouseDown(MouseButton::Left);
     },
     "Score 0"},
    {"TheScoreBlinkDark",
     [](GameRig& rig) {
         rig.startGame(true);
         rig.core.Score = 100;
         rig.core.TrasformaScore(rig.core.Score);
         // Hides the three digits as the dark half of a blink does. The text must still be 100, so
         // it cannot be taken from which digits are visible.
         for (int p = 2; p <= 4; ++p) rig.core.Segments.DigitPos[p]->Hide();
     },
     "Score 100"},
    {"TheGameOver",
     [](GameRig& rig) {
         rig.startGame(true);
         rig.core.Score = 42;
         rig.core.TrasformaScore(rig.core.Score);
         FallToTheGameOver(rig);
     },
     "Game over, score 42"},
    {"TheGameOverOfAGameButtonHeldSinceThePlay",
     [](GameRig& rig) {
         rig.startGame(true);
         // The button goes down during play and stays down. The game over wins over the held
         // button here, whereas the next case presses it after the game over and gets the best
         // score.
         rig.core.Puls_GameAMouseDown(MouseButton::Left);
         FallToTheGameOver(rig);
     },
     "Game over, score 0"},
    {"GameAHeldAfterTheGameOver",
     [](GameRig& rig) {
         rig.startGame(true);
         FallToTheGameOver(rig);
         rig.core.Puls_GameAMouseDown(MouseButton::Left);
     },
     "Best score 234"},
    {"TheClockFiveMinutesAfterTheGameOver",
     [](GameRig& rig) {
         // The fall's two waits add 6 seconds and the last wait 5 minutes, so the clock that
         // returns by itself reads 21:35, shown as 9:35 PM.
         rig.clock.Set({21, 30, 0, 0});
         rig.startGame(true);
         FallToTheGameOver(rig);
         rig.advance(5 * 60'000);
     },
     "9:35 PM"},
};

class ReadoutTextTest : public ::testing::TestWithParam<ReadoutCase> {};

TEST_P(ReadoutTextTest, SaysWhatTheReadoutShows) {
    // The two best scores differ, so a mix-up of Game A and Game B would show in the text. They
    // are in the store before the rig is built; cases needing other scores overwrite the core's
    // fields.
    GameRig rig(
        {{std::string(setting::HiScoreARead), 234}, {std::string(setting::HiScoreBRead), 7}});
    GetParam().reach(rig);
    EXPECT_EQ(ReadoutText(rig.core), GetParam().says) << "readout " << rig.readout();
}

INSTANTIATE_TEST_SUITE_P(States, ReadoutTextTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReadoutCase>& info) {
                             // Names each test after its case instead of its index, so a failure
                             // tells which state went wrong.
                             return std::string(info.param.name);
                         });

// Between TIME's release and the clock's first tick the readout still shows the alarm time's
// digits, for a millisecond: not worth announcing.
TEST(ReadoutSettledTest, NotUntilTheClocksFirstTickHasDrawnTheTime) {
    GameRig rig;
    EXPECT_TRUE(ReadoutSettled(rig.core));
    rig.core.Puls_TimeMouseDown(MouseButton::Left);
    EXPECT_TRUE(ReadoutSettled(rig.core));
    rig.core.Puls_TimeMouseUp(MouseButton::Left);
    EXPECT_FALSE(ReadoutSettled(rig.core));
    rig.advance(1);
    EXPECT_TRUE(ReadoutSettled(rig.core));
    // Later minutes do not unsettle the readout again; only the wait for the first tick does.
    rig.advance(60'000);
    EXPECT_TRUE(ReadoutSettled(rig.core));
}

TEST(SpotNameTest, EveryFrontPanelSpotHasTheNameOfItsButton) {
    // Goes through the device's own list, so a spot added without a spoken name fails here.
    for (const HotspotSpec& spot : Hotspots())
        EXPECT_FALSE(SpotName(spot.name).empty()) << spot.name;
    EXPECT_EQ(SpotName("Puls_GameA"), "GAME A");
    EXPECT_EQ(SpotName("Sh_Alarm"), "ALARM");
    // The picture behind the buttons is no button and gets an empty name.
    EXPECT_TRUE(SpotName("Im_Base").empty());
}

} // namespace
} // namespace kb::test
