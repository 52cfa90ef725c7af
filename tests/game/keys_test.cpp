// The player's keys: the hammer's strokes, the jumps, the falls off the ends, and the hit
// button's picture.
#include "game_rig.h"
#include "screen_sets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace kb::test {
namespace {

using Lit = std::set<std::string>;
using Sounds = std::vector<std::string>;

// The sounds of the keys, without the melody the note tick plays meanwhile.
Sounds Effects(const Sounds& sounds) {
    Sounds effects;
    for (const std::string& s : sounds)
        if (!s.starts_with("PlaySound -1 Note")) effects.push_back(s);
    return effects;
}

// The space in front of the name makes the match cover the whole name, so a timer whose name
// merely ends the same way does not count.
bool Ran(const std::vector<std::string>& trace, const std::string& timer) {
    for (const std::string& line : trace)
        if (line.starts_with("timer @") && line.ends_with(" " + timer)) return true;
    return false;
}

TEST(StrokeTest, HitInRowFourScoresAndTheNoteFliesOffInTwoFrames) {
    GameRig rig;
    rig.startGame(true);
    rig.setNotes({"2,4"});
    rig.takeTrace();
    rig.tap(vk::Control);
    // Hammer2 is the sound of a hit; a swing that meets no note plays Hammer1.
    EXPECT_EQ(rig.takeSounds(), Sounds{"PlaySound -1 Hammer2"});
    EXPECT_EQ(rig.core.Score, 1);
    EXPECT_EQ(rig.readout(), "_001");
    // The note itself is gone at once. What flies off is drawn with segments of its own, so it
    // cannot be struck again.
    EXPECT_EQ(rig.notes(), std::set<std::string>{});

    // The fly-off frames and the hammer, by the time since the stroke.
    const std::vector<std::pair<Millis, Lit>> timeline = {
        {0, {"Im_Nota24down1", "Im_Kerno2Hdown"}},
        {149, {"Im_Nota24down1", "Im_Kerno2Hdown"}},
        {150, {"Im_Nota24down1", "Im_Kerno2Hup"}},
        {349, {"Im_Nota24down1", "Im_Kerno2Hup"}},
        {350, {"Im_Nota24down2", "Im_Kerno2Hup"}},
        {699, {"Im_Nota24down2", "Im_Kerno2Hup"}},
        {700, {"Im_Kerno2Hup"}},
    };
    // A tap takes no time, so reading the clock after it still gives the moment of the stroke. The
    // timeline looks just before and at each change: the hammer lifts at 150 ms, the second frame
    // comes at 350 and goes at 700.
    const Millis stroke = rig.now();
    for (const auto& [since, lit] : timeline) {
        rig.advance(stroke + since - rig.now());
        // The filter leaves out the other notes, which go on moving with the game's tick during
        // these 700 ms.
        EXPECT_EQ(Only(rig.lit(), {"Im_Nota24down", "Im_Kerno2H"}), lit) << since << " ms";
    }
    EXPECT_FALSE(rig.core.TimerNoteOut->Enabled());
    EXPECT_FALSE(rig.core.TimerHammer->Enabled());
    // Still 1 after the whole fly-off: the point is given at the stroke and not again when a frame
    // changes.
    EXPECT_EQ(rig.core.Score, 1);
}

TEST(StrokeTest, SwingWithNoNoteInReachScoresNothing) {
    GameRig rig;
    rig.startGame(true);
    rig.setNotes({"1,4", "3,4"}); // row 4, but not the dog's column
    rig.takeTrace();
    rig.tap(vk::Control);
    EXPECT_EQ(rig.takeSounds(), Sounds{"PlaySound -1 Hammer1"});
    EXPECT_EQ(rig.core.Score, 0);
    EXPECT_EQ(rig.readout(), "_000");
    // Both notes stay where they were: a miss takes nothing off the screen.
    EXPECT_EQ(rig.notes(), (std::set<std::string>{"1,4", "3,4"}));
    EXPECT_EQ(Dog(rig.lit()), (Lit{"Im_Kerno2down", "Im_Kerno2Hdown"}));
    rig.advance(150);
    EXPECT_EQ(Dog(rig.lit()), (Lit{"Im_Kerno2down", "Im_Kerno2Hup"}));
}

// The lift is timed from the first stroke. With strokes at 0 and 100 ms it comes at 150, not at
// 250 as it would if the second one restarted TimerHammer.
TEST(StrokeTest, SecondStrokeDoesNotPutOffTheLift) {
    GameRig rig;
    rig.startGame(true);
    const Millis first = rig.now();
    rig.takeTrace();
    rig.tap(vk::Control);
    rig.advance(100);
    rig.tap(vk::Control);
    EXPECT_EQ(rig.takeSounds(), (Sounds{"PlaySound -1 Hammer1", "PlaySound -1 Hammer1"}));
    rig.advance(49);
    EXPECT_TRUE(rig.isLit("Im_Kerno2Hdown"));
    rig.advance(1);
    EXPECT_EQ(Dog(rig.lit()), (Lit{"Im_Kerno2down", "Im_Kerno2Hup"}));
    // Runs on to 450 ms, well past 250, so that a second lift belonging to the second stroke would
    // turn up in the trace.
    rig.advance(300);
    std::vector<std::string> lifts;
    for (const std::string& line : rig.takeTrace())
        if (line.ends_with(" TimerHammer")) lifts.push_back(line);
    EXPECT_EQ(lifts, Sounds{"timer @" + std::to_string(first + 150) + " TimerHammer"});
}

TEST(StrokeTest, ArrowWhileTheHammerIsDownLeavesAndLandsWithItUp) {
    GameRig rig;
    rig.startGame(true);
    rig.takeTrace();
    rig.tap(vk::Control);
    // The lift is due at 150 ms, which is 100 ms into the jump that starts here.
    rig.advance(50);
    rig.tap(vk::Left);
    EXPECT_EQ(rig.takeSounds(), (Sounds{"PlaySound -1 Hammer1", "PlaySound -1 Jump"}));
    EXPECT_EQ(Dog(rig.lit()), Lit{"Im_Kerno1up"});
    rig.advance(599);
    EXPECT_EQ(Dog(rig.lit()), Lit{"Im_Kerno1up"}) << "the dropped lift shows no pose";
    // The jump cancels the pending lift. If it ran, it would draw a standing pose while the dog is
    // in the air.
    EXPECT_FALSE(Ran(rig.takeTrace(), "TimerHammer"));
    rig.advance(1);
    // The landing itself puts the hammer up, as no lift is left to do it.
    EXPECT_EQ(Dog(rig.lit()), (Lit{"Im_Kerno1down", "Im_Kerno1Hup"}));
    EXPECT_EQ(rig.core.KernoPos, 1);
    EXPECT_TRUE(rig.core.ControlsOn);
}

enum class Situation { Reset, Clock, Intro, Play, InTheAir };

std::string Name(Situation s) {
    switch (s) {
    case Situation::Reset:
        return "Reset";
    case Situation::Clock:
        return "Clock";
    case Situation::Intro:
        return "Intro";
    case Situation::Play:
        return "Play";
    case Situation::InTheAir:
        return "InTheAir";
    }
    return "?";
}

// Codes without a name here become "Key16" and the like, which keeps the test names distinct and
// valid.
std::string KeyName(int key) {
    switch (key) {
    case vk::Control:
        return "Ctrl";
    case vk::Left:
        return "Left";
    case vk::Right:
        return "Right";
    }
    return "Key" + std::to_string(key);
}

void Enter(GameRig& rig, Situation s) {
    switch (s) {
    case Situation::Reset:
        break;
    case Situation::Clock:
        rig.clickTime();
        rig.advance(1);
        break;
    case Situation::Intro:
        rig.clickGameA();
        // Falls between the intro's steps at 2751 and 3751 ms, so no step is due while the keys
        // are tried.
        rig.advance(3000);
        break;
    case Situation::Play:
        rig.startGame(true);
        break;
    case Situation::InTheAir:
        rig.startGame(true);
        rig.tap(vk::Right);
        // Halfway through a 600 ms jump from platform 2 to 3.
        rig.advance(300);
        break;
    }
    rig.takeTrace();
}

using IgnoredCase = std::tuple<Situation, int>;
class KeysIgnoredTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(KeysIgnoredTest, MoveNothingAndStrikeNothing) {
    const auto [situation, key] = GetParam();
    GameRig rig;
    Enter(rig, situation);
    // Set before the readings below, so the notes are part of the expected picture. Without a note
    // in reach, a stroke that slipped through would leave the score at 0 and go unseen there.
    rig.setNotes({"2,4", "3,4"}); // within reach of either platform
    const Lit lit = rig.lit();
    const auto timers = rig.timersOn();
    const int pos = rig.core.KernoPos;
    rig.tap(key);
    EXPECT_EQ(rig.lit(), lit);
    EXPECT_EQ(rig.timersOn(), timers);
    EXPECT_EQ(rig.core.KernoPos, pos);
    EXPECT_EQ(rig.core.Score, 0);
    EXPECT_TRUE(rig.takeTrace().empty());
}

std::string IgnoredName(const ::testing::TestParamInfo<IgnoredCase>& info) {
    return Name(std::get<0>(info.param)) + "_" + KeyName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeysIgnoredTest,
                         ::testing::Combine(::testing::Values(Situation::Intro,
                                                              Situation::InTheAir),
                                            ::testing::Values(vk::Control, vk::Left, vk::Right)),
                         IgnoredName);

// Shift, Alt, the up and down arrows: codes the device does not read, even while play runs.
INSTANTIATE_TEST_SUITE_P(OtherCodes, KeysIgnoredTest,
                         ::testing::Combine(::testing::Values(Situation::Play),
                                            ::testing::Values(16, 18, 38, 40)),
                         IgnoredName);

class HitButtonTest : public ::testing::TestWithParam<Situation> {};

// The picture follows the key and not the game: it hides even where a stroke is impossible, as in
// the intro or before a game.
TEST_P(HitButtonTest, HiddenExactlyWhileCtrlIsDown) {
    GameRig rig;
    Enter(rig, GetParam());
    ASSERT_TRUE(rig.isLit("Puls_Hit"));
    rig.core.FormKeyDown(vk::Control);
    EXPECT_FALSE(rig.isLit("Puls_Hit"));
    rig.advance(40);
    // A repeat arrives as another key down without a key up, and neither it nor an arrow pressed
    // meanwhile may show the picture again.
    rig.core.FormKeyDown(vk::Control); // held: the repeat
    rig.core.FormKeyDown(vk::Left);
    rig.core.FormKeyUp(vk::Left);
    EXPECT_FALSE(rig.isLit("Puls_Hit"));
    rig.core.FormKeyUp(vk::Control);
    EXPECT_TRUE(rig.isLit("Puls_Hit"));
    // The key up arms the hammer for the next stroke, in every one of these situations.
    EXPECT_TRUE(rig.core.HammerArmed);
}

INSTANTIATE_TEST_SUITE_P(Situations, HitButtonTest,
                         ::testing::Values(Situation::Reset, Situation::Clock, Situation::Intro,
                                           Situation::Play, Situation::InTheAir),
                         [](const ::testing::TestParamInfo<Situation>& info) {
                             return Name(info.param);
                         });

// A stroke needs an armed hammer and live controls. The landing arms it even though Ctrl was never
// let go, so the first repeat afterwards strikes; later repeats do nothing until a key up arms it
// again.
TEST(StrokeTest, CtrlHeldAcrossALandingStrikesOnTheNextRepeat) {
    GameRig rig;
    rig.startGame(true);
    const Millis t0 = rig.now();
    rig.takeTrace();
    // Takes times from t0, which must not go backwards: each call advances by what is left from
    // now.
    const auto at = [&](Millis t) { rig.advance(t0 + t - rig.now()); };

    rig.tap(vk::Right);
    at(100);
    rig.core.FormKeyDown(vk::Control); // pressed in the air: no stroke
    at(400);
    rig.core.FormKeyDown(vk::Control);
    // Effects() is needed here because the note tick, every 495 ms, can play a melody note in the
    // middle of the sequence.
    EXPECT_EQ(Effects(rig.takeSounds()), Sounds{"PlaySound -1 Jump"});
    at(600); // the landing on platform 3 re-arms the hammer
    at(630);
    rig.core.FormKeyDown(vk::Control);
    EXPECT_EQ(Effects(rig.takeSounds()), Sounds{"PlaySound -1 Hammer1"});
    EXPECT_EQ(Dog(rig.lit()), (Lit{"Im_Kerno3down", "Im_Kerno3Hdown"}));
    at(660);
    rig.core.FormKeyDown(vk::Control); // not re-armed since that stroke
    at(800);
    rig.core.FormKeyDown(vk::Control);
    EXPECT_EQ(Effects(rig.takeSounds()), Sounds{});
    // The stroke at 630 ms lifts at 780, so at 800 the hammer is up again although Ctrl is still
    // held.
    EXPECT_EQ(Dog(rig.lit()), (Lit{"Im_Kerno3down", "Im_Kerno3Hup"}));
    EXPECT_FALSE(rig.isLit("Puls_Hit"));
    rig.core.FormKeyUp(vk::Control);
    rig.core.FormKeyDown(vk::Control);
    EXPECT_EQ(Effects(rig.takeSounds()), Sounds{"PlaySound -1 Hammer1"});
}

struct EndCase {
    const char* name;
    std::vector<int> moves; // from platform 2 to the end platform
    int column;             // the end platform's column
    int key;
    // Im_Kerno1up is the pose between platforms 1 and 2, so Im_Kerno0up lies beyond the left end
    // and Im_Kerno4up beyond the right.
    const char* inTheAir;
    bool movedLeft;
};

class FallTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(FallTest, OutwardArrowAtAnEndStopsPlayAndStartsTheFall) {
    const EndCase& c = GetParam();
    GameRig rig;
    rig.startGame(true);
    for (int key : c.moves) {
        rig.tap(key);
        // Each move must land before the next arrow counts, and the last before the stroke.
        rig.advance(600);
    }
    // A hit just before, so that the hammer's lift and the fly-off are pending too.
    rig.setNotes({std::to_string(c.column) + ",4"});
    rig.tap(vk::Control);
    // Shows that the stroke really hit. With no fly-off pending, the check that the fall stops it
    // would pass for nothing.
    ASSERT_TRUE(rig.core.TimerNoteOut->Enabled());
    rig.takeTrace();

    rig.tap(c.key);
    // The only timer left: the game's tick, the birds, the hammer's lift and the fly-off have all
    // been stopped.
    EXPECT_EQ(rig.timersOn(), std::set<std::string>{"TimerMissJump/100"});
    EXPECT_EQ(Dog(rig.lit()), Lit{c.inTheAir});
    EXPECT_EQ(rig.core.SeqStep, 1);
    EXPECT_EQ(rig.core.MovedLeft, c.movedLeft);
    EXPECT_FALSE(rig.core.ControlsOn);
    EXPECT_TRUE(rig.takeTrace().empty()) << "no jump sound";
    const Millis fall = rig.now();
    rig.advance(99);
    EXPECT_TRUE(rig.takeTrace().empty());
    rig.advance(1);
    const auto trace = rig.takeTrace();
    // Has to be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_FALSE(trace.empty());
    // Only the first line is checked; the fall's first step may add others after it.
    EXPECT_EQ(trace.front(), "timer @" + std::to_string(fall + 100) + " TimerMissJump");
}

INSTANTIATE_TEST_SUITE_P(
    Ends, FallTest,
    ::testing::Values(EndCase{"LeftEnd", {vk::Left}, 1, vk::Left, "Im_Kerno0up", true},
                      EndCase{
                          "RightEnd", {vk::Right, vk::Right}, 4, vk::Right, "Im_Kerno4up", false}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

} // namespace
} // namespace kb::test

namespace kb::test {
namespace {

// A second strike in the next column while the first note's second fly-off frame shows: the
// second fly-off's first run takes every column's second frame away, the end columns' too.
struct SecondStrikeCase {
    const char* name;
    std::vector<int> moves; // from platform 2 to the first column
    int first;
    int jump; // to the second column
};

// gtest finds this by the type's namespace, so it must stay beside the struct. Failures then show
// the case's name and not a dump of its bytes.
void PrintTo(const SecondStrikeCase& c, std::ostream* os) {
    *os << c.name;
}

class SecondStrikeTest : public ::testing::TestWithParam<SecondStrikeCase> {};

// The fly-offs share their timing. Alone, the first would end 700 ms after its stroke; the second
// stroke, at 600 ms, restarts the wait, so the old frame stays until 600 + 350 = 950 ms.
TEST_P(SecondStrikeTest, TheFirstColumnsSecondFrameGoesWithTheSecondFlyOff) {
    const SecondStrikeCase& c = GetParam();
    GameRig rig;
    rig.startGame(true);
    for (int key : c.moves) {
        rig.tap(key);
        rig.advance(600);
    }
    // For example, from column 1 with a right arrow the second column is 2, and from column 4 with
    // a left arrow it is 3.
    const int second = c.first + (c.jump == vk::Left ? -1 : 1);
    const std::string firstFrame2 = "Im_Nota" + std::to_string(c.first) + "4down2";
    const std::string secondFrame2 = "Im_Nota" + std::to_string(second) + "4down2";
    rig.setNotes({std::to_string(c.first) + ",4"});
    rig.tap(vk::Control);
    rig.tap(c.jump);
    // 600 ms lies between 350 and 700, the span in which the second frame shows, and is also the
    // moment of the landing.
    rig.advance(600); // landed; the first fly-off shows its second frame
    ASSERT_TRUE(rig.isLit(firstFrame2));
    rig.setNotes({std::to_string(second) + ",4"});
    rig.tap(vk::Control);
    // 949 ms after the first stroke, long past the 700 at which the frame would have gone by
    // itself.
    rig.advance(349);
    EXPECT_TRUE(rig.isLit(firstFrame2));
    rig.advance(1);
    EXPECT_FALSE(rig.isLit(firstFrame2));
    // The old frame is cleared and the new one is lit in the same run; clearing every column must
    // not take the new one with it.
    EXPECT_TRUE(rig.isLit(secondFrame2));
}

// Each column is the first one once, and each jump leads inwards or to a neighbour, so none of the
// cases runs off an end.
INSTANTIATE_TEST_SUITE_P(
    Columns, SecondStrikeTest,
    ::testing::Values(SecondStrikeCase{"FromColumnOne", {vk::Left}, 1, vk::Right},
                      SecondStrikeCase{"FromColumnTwo", {}, 2, vk::Right},
                      SecondStrikeCase{"FromColumnThree", {vk::Right}, 3, vk::Left},
                      SecondStrikeCase{"FromColumnFour", {vk::Right, vk::Right}, 4, vk::Left}),
    [](const ::testing::TestParamInfo<SecondStrikeCase>& info) { return info.param.name; });

} // namespace
} // namespace kb::test
