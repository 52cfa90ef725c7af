// The interludes that freeze play: the bonus scene at the piano, the score blink through the
// double-points period, the miss-clearing blink, and the game-over display.
#include "timeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kb::test {
namespace {

// Game B keeps its quiet column, so play resumes on the very millisecond the scene ends.
constexpr bool kGameB = false;

// Play has just begun: the strike that follows finds the pianist as the intro left him.
void StrikeTo(GameRig& rig, int score) {
    rig.core.Score = score - rig.core.HitPoints;
    NoteUnderHammer(rig);
    rig.tap(vk::Control);
}

TEST(BonusScene, PlaysAtThePianoAndResumesPlayAbout6400MsLater) {
    GameRig rig;
    rig.startGame(kGameB);
    rig.takeTrace();
    StrikeTo(rig, 100);
    const Millis origin = rig.now();

    const std::set<std::string> pianist = {"Im_Piano1", "Im_Tavo1", "Im_Tavo1hand1",
                                           "Im_Tavo1hand2"};
    auto frozen = [](std::set<std::string> s) {
        s.insert({"Im_Kerno2Hdown", "Im_Nota24down1"}); // the scoring stroke, held
        return s;
    };
    auto onlyTheInterludeRuns = [](GameRig& r) {
        for (const Timer* t : r.core.GameTimers())
            EXPECT_EQ(t->Enabled(), t == r.core.TimerBonus.get() || t == r.core.TimerBlink.get())
                << t->Name();
    };
    const Watch watch{"Im_Dessa", "Im_Crash", "Im_Piano", "Im_Tavo", "Im_Kerno2H", "Im_Nota24down"};
    ExpectTimeline(
        rig, origin, watch,
        {
            {0,
             frozen(With(pianist, {"Im_Dessa1"})),
             {"PlaySound -1 Hammer2", "PlaySound -1 Jingle1"}},
            {1, frozen(With(pianist, {"Im_Dessa1"}))}, // the first step shows nothing
            {2401, frozen(With(pianist, {"Im_Dessa2"})), {}, {}, onlyTheInterludeRuns},
            {4601, frozen(With(pianist, {"Im_Dessa3"}))},
            {4741, frozen(With(pianist, {"Im_Dessa3", "Im_Crash"}))},
            {4841, frozen({"Im_Tavo1", "Im_Tavo1hand1", "Im_Tavo1hand2", "Im_Piano2", "Im_Dessa3",
                           "Im_Crash"})},
            {4941, frozen({"Im_Tavo2", "Im_Piano2", "Im_Dessa3"})},
            // Play resumes: the field cleared, the dog where it was, the hammer still down.
            {6441,
             With(pianist, {"Im_Dessa1", "Im_Kerno2Hdown"}),
             {},
             {},
             [](GameRig& r) {
                 EXPECT_TRUE(r.core.ControlsOn);
                 EXPECT_TRUE(r.core.TimerGioco->Enabled());
                 EXPECT_FALSE(r.core.TimerBonus->Enabled());
                 EXPECT_FALSE(r.core.TimerBlink->Enabled());
                 EXPECT_EQ(r.core.PianoPhase, 1);
                 EXPECT_EQ(r.core.KernoPos, 2);
                 EXPECT_EQ(r.readout(), "_100");
             }},
            {6591, With(pianist, {"Im_Dessa1", "Im_Kerno2Hup"})},
        });
}

// The score blinks through the scene at 300 points and on through the double-points period; a
// new hundred while the digits are dark stops it dark and the new blink lights them first; the
// next miss ends the period, and play resumes with the digits lit and still.
TEST(ScoreBlink, BlinksThroughTheDoublePointsPeriodUntilAMiss) {
    GameRig rig;
    rig.startGame(kGameB);
    rig.core.Stage = 3;
    StrikeTo(rig, 300);
    const Millis origin = rig.now();
    ASSERT_TRUE(rig.core.BonusMode);

    std::vector<Frame> frames;
    // The first blink, from the stroke to 300; play resumes at 6441 with the digits blinking on.
    for (int k = 1; k <= 15; ++k)
        frames.push_back({450 * k, {k % 2 ? "readout ____" : "readout _300"}});
    frames.push_back({6441, {"readout _300"}, {}, {}, [](GameRig& r) {
                          EXPECT_TRUE(r.core.ControlsOn);
                          EXPECT_TRUE(r.core.TimerBlink->Enabled());
                      }});
    // 400 in the dark: the blink starts again from that stroke.
    const Millis second = 6800;
    frames.push_back({second, {"readout ____"}, {}, [](GameRig& r) { StrikeTo(r, 400); }});
    for (int k = 1; k <= 18; ++k)
        frames.push_back({second + 450 * k, {k % 2 ? "readout _400" : "readout ____"}});
    // Play is back at 13241. The dog hops to platform 1 while the digits are dark and falls off
    // its end with them dark again; the miss, counted 2900 ms later, relights them for good.
    const Millis hop = second + 450 * 16 + 10;
    const Millis fall = second + 450 * 18 + 10;
    frames.push_back({hop, {"readout ____"}, {}, [](GameRig& r) { r.tap(vk::Left); }});
    frames.push_back({fall, {"readout ____"}, {}, [](GameRig& r) { r.tap(vk::Left); }});
    frames.push_back({fall + 2900, {"readout _400"}, {}, {}, [](GameRig& r) {
                          EXPECT_FALSE(r.core.BonusMode);
                          EXPECT_EQ(r.core.HitPoints, 1);
                          EXPECT_FALSE(r.core.TimerBlink->Enabled());
                      }});
    frames.push_back({fall + 2900 + 2000, {"readout _400"}});
    std::stable_sort(frames.begin(), frames.end(),
                     [](const Frame& a, const Frame& b) { return a.at < b.at; });
    rig.takeTrace();
    ExpectTimeline(rig, origin, Watch({}, true), frames, /*sounds=*/false);
}

struct ClearingCase {
    const char* name;
    int misses;
    std::set<std::string> marks;
};
void PrintTo(const ClearingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissClearing : public ::testing::TestWithParam<ClearingCase> {};

TEST_P(MissClearing, BlinksTheMarksTenTimesAndResumesPlayWhereItStopped) {
    const ClearingCase& c = GetParam();
    GameRig rig;
    rig.startGame(kGameB);
    rig.core.Stage = 3;
    ShowMisses(rig, c.misses);
    rig.setNotes({"2,4", "3,2"});
    const auto birds = Watch{"Im_Pimbo"}(rig);
    rig.takeTrace();
    StrikeTo(rig, 300);
    const Millis origin = rig.now();

    const std::set<std::string> still = {"Im_Kerno2Hdown", "Im_Nota24down1", "Im_Nota32"};
    const std::vector<std::string> chance = {"PlaySound -1 Chance"};
    std::vector<Frame> frames = {
        {0, With(still, c.marks), {"PlaySound -1 Hammer2", "StopSound -3"}}};
    // Ticks 1 to 9, 271 ms apart from the first at 1 ms: cleared on odd ticks, relit on even.
    for (int tick = 1; tick <= 9; ++tick)
        frames.push_back({1 + 271 * (tick - 1), tick % 2 ? still : With(still, c.marks), chance});
    // The tenth relights them and clears them for good; its chance sound is cut at once.
    frames.push_back({2440, still, {"PlaySound -1 Chance", "StopSound -3"}, {}, [](GameRig& r) {
                          EXPECT_EQ(r.core.MissCount, 0);
                          EXPECT_TRUE(r.core.ControlsOn);
                          EXPECT_TRUE(r.core.TimerGioco->Enabled());
                          EXPECT_FALSE(r.core.TimerPimbo->Enabled());
                          EXPECT_FALSE(r.core.TimerBlink->Enabled());
                          EXPECT_EQ(r.core.Stage, 4);
                      }});
    // The hammer comes up and the struck note flies on; the field was not cleared.
    frames.push_back({2590, {"Im_Kerno2Hup", "Im_Nota24down1", "Im_Nota32"}});
    frames.push_back({2790, {"Im_Kerno2Hup", "Im_Nota24down2", "Im_Nota32"}});
    frames.push_back({3140, {"Im_Kerno2Hup", "Im_Nota32"}, {}, {}, [&](GameRig& r) {
                          EXPECT_EQ(Watch{"Im_Pimbo"}(r), birds) << "the z-marks stay as they were";
                      }});
    ExpectTimeline(rig, origin,
                   Watch{"Im_Miss", "Im_Kerno2H", "Im_Nota24down", "Im_Nota32", "Im_Nota33"},
                   frames);
}

INSTANTIATE_TEST_SUITE_P(
    Misses, MissClearing,
    ::testing::Values(ClearingCase{"OneMiss", 1, {"Im_Miss0", "Im_Miss1"}},
                      ClearingCase{"TwoMisses", 2, {"Im_Miss0", "Im_Miss1", "Im_Miss2"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GameOverBlinkCase {
    const char* name;
    int fallKey;                 // the third miss: a fall off this end
    std::set<std::string> dessa; // the girl's marks when the game ends
    int seqStep;
    std::vector<std::set<std::string>> ticks; // what each of the first six ticks shows
};
void PrintTo(const GameOverBlinkCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kZ1 = "Im_Dessa1z1";
const char* const kZ2 = "Im_Dessa1z2";
const char* const kLeft = "Im_Kerno0down";
const char* const kRight = "Im_Kerno5down";

class GameOverBlink : public ::testing::TestWithParam<GameOverBlinkCase> {};

TEST_P(GameOverBlink, BlinksTheFallenDogAndGoesOnWithTheGirlsMarks) {
    const GameOverBlinkCase& c = GetParam();
    GameRig rig;
    rig.startGame(true);
    ShowMisses(rig, 2);
    HopTo(rig, c.fallKey == vk::Left ? 1 : 4);
    rig.tap(c.fallKey);
    rig.advance(2900);
    ASSERT_EQ(rig.core.MissCount, 3);
    rig.core.Segments[kZ1].SetVisible(c.dessa.contains(kZ1));
    rig.core.Segments[kZ2].SetVisible(c.dessa.contains(kZ2));
    rig.advance(1700);
    ASSERT_FALSE(rig.core.InGame);
    EXPECT_EQ(rig.core.SeqStep, c.seqStep);
    const Millis origin = rig.now();
    rig.takeTrace();

    std::vector<Frame> frames = {{0, c.dessa}};
    for (std::size_t i = 0; i < c.ticks.size(); ++i)
        frames.push_back({700 * static_cast<Millis>(i + 1), c.ticks[i]});
    ExpectTimeline(rig, origin, Watch{kLeft, kRight, "Im_Dessa1z"}, frames);
}

INSTANTIATE_TEST_SUITE_P(
    FirstSteps, GameOverBlink,
    ::testing::Values(
        GameOverBlinkCase{"NoMarksStartsAt1",
                          vk::Left,
                          {},
                          1,
                          {{kLeft, kZ1}, {kZ1, kZ2}, {kLeft}, {kZ1}, {kLeft, kZ1, kZ2}, {}}},
        GameOverBlinkCase{"FirstMarkStartsAt2",
                          vk::Left,
                          {kZ1},
                          2,
                          {{kLeft, kZ1, kZ2}, {}, {kLeft, kZ1}, {kZ1, kZ2}, {kLeft}, {kZ1}}},
        GameOverBlinkCase{"SecondMarkStartsAt3",
                          vk::Left,
                          {kZ2},
                          3,
                          {{kLeft}, {kZ1}, {kLeft, kZ1, kZ2}, {}, {kLeft, kZ1}, {kZ1, kZ2}}},
        GameOverBlinkCase{"RightEndBothMarksStartsAt3",
                          vk::Right,
                          {kZ1, kZ2},
                          3,
                          {{kRight}, {kZ1}, {kRight, kZ1, kZ2}, {}, {kRight, kZ1}, {kZ1, kZ2}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kb::test
