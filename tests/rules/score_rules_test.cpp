// What the score drives, one strike at a time: the speed-ups, the melody band and note density,
// the stage advance with its jingle and interlude, the reward at 300 and 1300, the frozen
// intervals late in a game and the stage wrapping after 20.
#include "timeline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace kb::test {
namespace {

enum class Interlude { None, Bonus, MissClearing };

// Set before the strike, so that "unchanged" shows.
constexpr int kBankBefore = 99;
constexpr int kLimitBefore = 999;
constexpr int kKept = -1;

struct ScoreCase {
    const char* name;
    bool gameA;
    int misses;
    int hitPoints;
    bool bonusMode;
    int before, stage, gioco, jump;
    // after the strike
    int after, stageAfter, giocoAfter, jumpAfter;
    int noteBank;   // kKept: untouched
    int spawnLimit; // kKept: untouched
    int hitPointsAfter;
    bool bonusModeAfter;
    std::vector<std::string> sounds;
    Interlude interlude;
};
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kHit = "PlaySound -1 Hammer2";
const std::string kJingle1 = "PlaySound -1 Jingle1";
const std::string kJingle2 = "PlaySound -1 Jingle2";
const std::string kSilence = "StopSound -3";
constexpr bool A = true;
constexpr bool B = false;
using enum Interlude;

// Intervals at the start of stage s: Game A 510 - 15 s, Game B 490 - 15 s, the jump 629 - 29 s;
// each of 30, 60 and 90 in a hundred takes 15 (A) or 20 (B) off both while the jump is above 50.
// clang-format off
const ScoreCase kCases[] = {
    // name                        game m hp bm  before st  gio  jmp   after st  gio  jmp  bank  limit  hp bm
    {"A_29_to_30_speeds_up",        A, 0, 1, 0,   29,  1, 495, 600,   30,  1, 480, 585, kKept, kKept, 1, 0, {kHit}, None},
    {"B_29_to_30_speeds_up",        B, 0, 1, 0,   29,  1, 475, 600,   30,  1, 455, 580, kKept, kKept, 1, 0, {kHit}, None},
    {"A_19_to_20_band_2",           A, 0, 1, 0,   19,  1, 495, 600,   20,  1, 495, 600,     4,    70, 1, 0, {kHit}, None},
    {"A_39_to_40_band_3",           A, 0, 1, 0,   39,  1, 480, 585,   40,  1, 480, 585,     8,    70, 1, 0, {kHit}, None},
    {"B_59_to_60_band_4_speeds_up", B, 0, 1, 0,   59,  1, 455, 580,   60,  1, 435, 560,    12,    65, 1, 0, {kHit}, None},
    {"A_669_to_670_band_5_stage_7", A, 2, 1, 0,  669,  7, 375, 396,  670,  7, 375, 396,    16,    50, 1, 0, {kHit}, None},
    {"A_179_to_180_band_6_stage_2", A, 1, 1, 0,  179,  2, 450, 541,  180,  2, 450, 541,    20,    55, 1, 0, {kHit}, None},
    {"B_89_to_90_band_7_speeds_up", B, 0, 1, 0,   89,  1, 435, 560,   90,  1, 415, 540,    24,    50, 1, 0, {kHit}, None},
    {"A_41_to_42_changes_nothing",  A, 0, 1, 0,   41,  1, 480, 585,   42,  1, 480, 585, kKept, kKept, 1, 0, {kHit}, None},
    {"A_99_to_100",                 A, 0, 1, 0,   99,  1, 450, 555,  100,  2, 480, 571,     0,    75, 1, 0, {kHit, kJingle1}, Bonus},
    {"B_99_to_100_with_a_miss",     B, 1, 1, 0,   99,  1, 415, 540,  100,  2, 460, 571,     0,    75, 1, 0, {kHit, kJingle1}, Bonus},
    {"A_199_to_200",                A, 0, 1, 0,  199,  2, 435, 526,  200,  3, 465, 542,     0,    75, 1, 0, {kHit, kJingle2}, Bonus},
    {"A_299_to_300_double_points",  A, 0, 1, 0,  299,  3, 420, 497,  300,  4, 450, 513,     0,    75, 2, 1, {kHit, kJingle1}, Bonus},
    {"A_299_to_300_one_miss",       A, 1, 1, 0,  299,  3, 420, 497,  300,  4, 450, 513,     0,    75, 1, 0, {kHit, kSilence}, MissClearing},
    {"B_299_to_300_two_misses",     B, 2, 1, 0,  299,  3, 385, 482,  300,  4, 430, 513,     0,    75, 1, 0, {kHit, kSilence}, MissClearing},
    {"A_999_to_1000",               A, 0, 1, 0,  999, 10, 315, 294, 1000, 11, 345, 310,     0,    60, 1, 0, {kHit, kJingle2}, Bonus},
    {"A_1298_to_1300_keeps_double", A, 0, 2, 1, 1298, 13, 270, 207, 1300, 14, 300, 223,     0,    60, 2, 1, {kHit, kJingle1}, Bonus},
    {"A_1299_to_1300_grants_none",  A, 0, 1, 0, 1299, 13, 270, 207, 1300, 14, 300, 223,     0,    60, 1, 0, {kHit, kJingle1}, Bonus},
    {"A_1299_to_1300_one_miss",     A, 1, 1, 0, 1299, 13, 270, 207, 1300, 14, 300, 223,     0,    60, 1, 0, {kHit, kSilence}, MissClearing},
    {"B_1299_to_1300_two_misses",   B, 2, 1, 0, 1299, 13, 235, 192, 1300, 14, 280, 223,     0,    60, 1, 0, {kHit, kSilence}, MissClearing},
    {"A_1858_to_1860_freezes",      A, 0, 2, 1, 1858, 19, 210,  63, 1860, 19, 195,  48,    12,    45, 2, 1, {kHit}, None},
    {"A_1888_to_1890_frozen",       A, 0, 2, 1, 1888, 19, 195,  48, 1890, 19, 195,  48,    24,    30, 2, 1, {kHit}, None},
    {"A_1899_to_1900_stage_20",     A, 1, 1, 0, 1899, 19, 195,  48, 1900, 20, 195,  48,     0,    60, 1, 0, {kHit, kJingle1}, Bonus},
    {"B_1789_to_1790_freezes",      B, 1, 1, 0, 1789, 18, 180,  67, 1790, 18, 160,  47,    24,    30, 1, 0, {kHit}, None},
    {"B_1799_to_1800_frozen",       B, 1, 1, 0, 1799, 18, 160,  47, 1800, 19, 160,  47,     0,    60, 1, 0, {kHit, kJingle2}, Bonus},
    {"A_1999_to_2000_wraps",        A, 0, 1, 0, 1999, 20, 195,  48, 2000,  1, 195,  48,     0,    60, 1, 0, {kHit, kJingle2}, Bonus},
    {"B_1998_to_2000_wraps",        B, 0, 2, 1, 1998, 20, 160,  47, 2000,  1, 160,  47,     0,    60, 2, 1, {kHit, kJingle2}, Bonus},
    {"A_2019_to_2020_row_1_again",  A, 0, 1, 0, 2019,  1, 195,  48, 2020,  1, 195,  48,     4,    70, 1, 0, {kHit}, None},
    {"A_2029_to_2030_frozen",       A, 0, 1, 0, 2029,  1, 195,  48, 2030,  1, 195,  48, kKept, kKept, 1, 0, {kHit}, None},
    {"B_2299_to_2300_one_miss",     B, 1, 1, 0, 2299,  3, 160,  47, 2300,  4, 160,  47,     0,    75, 1, 0, {kHit, kJingle1}, Bonus},
};
// clang-format on

class ScoreRules : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreRules, OneStrike) {
    const ScoreCase& c = GetParam();
    GameRig rig;
    rig.startGame(c.gameA);
    GameCore& core = rig.core;
    core.Score = c.before;
    core.Stage = c.stage;
    ShowMisses(rig, c.misses);
    core.HitPoints = c.hitPoints;
    core.BonusMode = c.bonusMode;
    core.TimerGioco->SetInterval(c.gioco);
    core.TimerJump->SetInterval(c.jump);
    core.NoteBank = kBankBefore;
    core.SpawnLimit = kLimitBefore;
    NoteUnderHammer(rig);
    rig.takeTrace();

    rig.tap(vk::Control);

    EXPECT_EQ(core.Score, c.after);
    EXPECT_EQ(core.Stage, c.stageAfter);
    EXPECT_EQ(core.TimerGioco->Interval(), c.giocoAfter);
    EXPECT_EQ(core.TimerJump->Interval(), c.jumpAfter);
    EXPECT_EQ(core.NoteBank, c.noteBank == kKept ? kBankBefore : c.noteBank);
    EXPECT_EQ(core.SpawnLimit, c.spawnLimit == kKept ? kLimitBefore : c.spawnLimit);
    EXPECT_EQ(core.HitPoints, c.hitPointsAfter);
    EXPECT_EQ(core.BonusMode, c.bonusModeAfter);
    EXPECT_EQ(core.MissCount, c.misses); // cleared only at the end of the blink
    EXPECT_EQ(rig.takeSounds(), c.sounds);

    const bool frozen = c.interlude != None;
    EXPECT_EQ(core.ControlsOn, !frozen);
    EXPECT_EQ(core.TimerGioco->Enabled(), !frozen);
    // A stroke that stops play leaves the hammer down and the note at its first fly-off frame.
    EXPECT_EQ(core.TimerHammer->Enabled(), !frozen);
    EXPECT_EQ(core.TimerNoteOut->Enabled(), !frozen);
    EXPECT_TRUE(rig.isLit("Im_Kerno2Hdown"));
    EXPECT_TRUE(rig.isLit("Im_Nota24down1"));
    EXPECT_EQ(core.TimerBonus->Enabled(), c.interlude == Bonus);
    EXPECT_EQ(core.TimerBlink->Enabled(), frozen);
    if (c.interlude == Bonus) {
        EXPECT_EQ(core.BonusStep, 0);
        EXPECT_EQ(core.TimerBonus->Interval(), 1);
        EXPECT_EQ(core.BlinkMode, BlinkKind::Score);
        EXPECT_EQ(core.TimerBlink->Interval(), 450);
    }
    if (c.interlude == MissClearing) {
        EXPECT_EQ(core.BlinkMode, BlinkKind::MissClearing);
        EXPECT_EQ(core.ClearBlinks, 1);
        EXPECT_EQ(core.TimerBlink->Interval(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ScoreRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The best-score view and the start of a game draw numbers, but the rules run only in a game.
TEST(ScoreRulesOutsideAGame, TheBestScoreViewAndTheStartLeaveTheRulesAlone) {
    GameRig rig({{"HiscoreA", 300}, {"HiscoreB", 2000}});
    for (bool gameA : {A, B}) {
        rig.core.TimerJump->SetInterval(77);
        rig.core.Stage = 5;
        (gameA ? rig.core.Puls_GameAMouseDown(MouseButton::Left)
               : rig.core.Puls_GameBMouseDown(MouseButton::Left));
        EXPECT_EQ(rig.readout(), gameA ? "_300" : "_000");
        EXPECT_EQ(rig.core.Stage, 5);
        EXPECT_EQ(rig.core.TimerJump->Interval(), 77);
        EXPECT_FALSE(rig.core.TimerBonus->Enabled() || rig.core.TimerBlink->Enabled());
        (gameA ? rig.core.Puls_GameAMouseUp(MouseButton::Left)
               : rig.core.Puls_GameBMouseUp(MouseButton::Left));
        EXPECT_EQ(rig.core.Stage, 1);
        EXPECT_EQ(rig.core.SpawnLimit, 80);
        EXPECT_EQ(rig.core.TimerJump->Interval(), 600);
        rig.core.Sh_ACLMouseDown(MouseButton::Left);
        rig.core.Sh_ACLMouseUp(MouseButton::Left);
    }
}

} // namespace
} // namespace kb::test
