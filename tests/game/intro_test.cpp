// The intro's fourteen steps, from the GAME A release to the dog on platform 2.
#include "game_rig.h"
#include "screen_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kb::test {
namespace {

// Tokens for the groups the intro switches: "d", "u", "z1".."z3" for that segment of all four
// birds, "row1".."row5" for a row of notes, any other token a segment's own name.
std::set<std::string> Expand(std::initializer_list<const char*> tokens) {
    // "z1" gives Im_Pimbo1z1 to Im_Pimbo4z1, and "row3" gives Im_Nota13 to Im_Nota43: in a note's
    // name the column comes before the row.
    std::set<std::string> names;
    for (std::string t : tokens) {
        if (t == "d" || t == "u" || t == "z1" || t == "z2" || t == "z3") {
            for (int b = 1; b <= 4; ++b) names.insert("Im_Pimbo" + std::to_string(b) + t);
        } else if (t.starts_with("row")) {
            // substr(3) cuts off "row" and keeps the row's digit.
            for (int c = 1; c <= 4; ++c) names.insert("Im_Nota" + std::to_string(c) + t.substr(3));
        } else {
            names.insert(t);
        }
    }
    return names;
}

// What the intro animates: the birds, the notes, the people at the piano, the dog.
std::set<std::string> Animated(const GameRig& rig) {
    // Keeps the names that start with one of these prefixes. Scenery, digits and the game's mark
    // are lit as well but do not belong to the steps, so they are left out of the comparison.
    return Only(rig.lit(),
                {"Im_Pimbo", "Im_Nota", "Im_Dessa", "Im_Tavo", "Im_Piano", "Im_Crash", "Im_Kerno"});
}

// The times are absolute and the waits are the gaps between them, so the two columns must agree: 1
// + 550 = 551, and 5171 + 1500 = 6671. Changing one wait moves every later time.
struct Step {
    Millis at;  // after the GAME A release
    // The interval that TimerMusicaAvvio must have once this step has run.
    int waitMs; // before the next step; 0 once the intro is over
    std::set<std::string> lit;
};

TEST(IntroTest, FourteenStepsFromTheReleaseToPlay) {
    const std::vector<Step> steps = {
        {1, 550,
         Expand({"d", "Im_Piano1", "Im_Dessa1", "Im_Tavo1", "Im_Tavo1hand1", "Im_Tavo1hand2"})},
        {551, 550,
         Expand({"d", "z1", "Im_Piano1", "Im_Dessa1", "Im_Dessa1z1", "Im_Tavo1", "Im_Tavo1hand1",
                 "Im_Tavo1hand3", "row1"})},
        {1101, 550,
         Expand({"d", "z1", "z2", "Im_Piano1", "Im_Dessa1", "Im_Dessa1z1", "Im_Dessa1z2",
                 "Im_Tavo1", "Im_Tavo1hand2", "Im_Tavo1hand3", "row2"})},
        {1651, 550,
         Expand({"d", "z1", "z2", "Im_Piano1", "Im_Dessa1", "Im_Tavo1", "Im_Tavo1hand1",
                 "Im_Tavo1hand2", "row1", "row3"})},
        {2201, 550,
         Expand({"d", "z1", "z2", "z3", "Im_Piano1", "Im_Dessa1", "Im_Dessa1z1", "Im_Tavo1",
                 "Im_Tavo1hand1", "Im_Tavo1hand3", "row2", "row4"})},
        {2751, 1000,
         Expand({"u", "Im_Piano1", "Im_Dessa2", "Im_Tavo1", "Im_Tavo1hand2", "Im_Tavo1hand3",
                 "row1", "row3", "row5"})},
        {3751, 360,
         Expand({"d", "Im_Piano1", "Im_Dessa2", "Im_Tavo1", "Im_Tavo1hand2", "Im_Tavo1hand3",
                 "row1", "row3", "row5"})},
        {4111, 360,
         Expand({"u", "Im_Piano1", "Im_Dessa2", "Im_Tavo1", "Im_Tavo1hand2", "Im_Tavo1hand3",
                 "row1", "row3", "row5"})},
        {4471, 360,
         Expand({"d", "Im_Piano1", "Im_Dessa2", "Im_Tavo1", "Im_Tavo1hand2", "Im_Tavo1hand3",
                 "row1", "row3", "row5"})},
        {4831, 140,
         Expand({"u", "Im_Piano1", "Im_Dessa3", "Im_Tavo1", "Im_Tavo1hand2", "Im_Tavo1hand3",
                 "row1", "row3", "row5"})},
        {4971, 100,
         Expand({"d", "Im_Piano1", "Im_Crash", "Im_Dessa3", "Im_Tavo1", "Im_Tavo1hand2",
                 "Im_Tavo1hand3", "row1", "row3", "row5"})},
        {5071, 100,
         Expand({"d", "Im_Piano2", "Im_Crash", "Im_Dessa3", "Im_Tavo1", "Im_Tavo1hand2",
                 "Im_Tavo1hand3", "row1", "row3", "row5"})},
        {5171, 1500, Expand({"d", "Im_Piano2", "Im_Dessa3", "Im_Tavo2", "row1", "row3", "row5"})},
        {6671, 0,
         Expand({"d", "Im_Piano1", "Im_Dessa1", "Im_Tavo1", "Im_Tavo1hand1", "Im_Tavo1hand2",
                 "Im_Kerno2down", "Im_Kerno2Hup"})},
    };

    GameRig rig;
    rig.clickGameA();
    // The release comes at time 0 of the rig, which is why the times in the table can be used as
    // rig times below.
    EXPECT_EQ(rig.takeTrace(), (std::vector<std::string>{"sound @0 PlaySound -1 Start"}));
    // Step 0 is drawn by the timer 1 ms later, not by the release itself.
    EXPECT_EQ(Animated(rig), std::set<std::string>{}) << "the screen starts empty";

    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_FALSE(rig.core.ControlsOn) << "the keys are dead until the last step";
        // Goes to an absolute time, so the waits need not be added up and a late step cannot push
        // the following ones.
        rig.advance(step.at - rig.now());
        // Exactly one line: the step came neither early nor twice, and no other timer or sound ran
        // since the step before.
        EXPECT_EQ(rig.takeTrace(), (std::vector<std::string>{"timer @" + std::to_string(step.at) +
                                                             " TimerMusicaAvvio"}));
        EXPECT_EQ(Animated(rig), step.lit);
        // The last step hands over to the timers of play, which are checked after the loop.
        if (step.waitMs > 0) {
            EXPECT_EQ(rig.timersOn(),
                      std::set<std::string>{"TimerMusicaAvvio/" + std::to_string(step.waitMs)});
        }
    }
    // Checks the table against itself, not the game: the waits from 550 to 1500 must add up to
    // 6670.
    EXPECT_EQ(steps.back().at - steps.front().at, 6670) << "about 6.7 s from step 0 to step 13";

    // Play runs: the dog on platform 2 with the hammer up, the tick and the birds' marks on.
    EXPECT_EQ(rig.core.KernoPos, 2);
    EXPECT_TRUE(rig.core.ControlsOn);
    EXPECT_TRUE(rig.core.HammerArmed);
    EXPECT_EQ(rig.core.PianoPhase, 1);
    // One past the last step's index, 13.
    EXPECT_EQ(rig.core.SeqStep, 14);
    EXPECT_EQ(rig.timersOn(), (std::set<std::string>{"TimerGioco/495", "TimerPimbo/300"}));
}

TEST(IntroTest, BirdsMarksGrowOneByOneAndVanishOnceEveryTwelveHundredMs) {
    // Entry 0 is the first tick, at 300 ms. The cycle has four ticks, 4 x 300 = 1200 ms, with no
    // marks on the fourth; the fifth entry shows it starting over with z1 alone.
    const std::vector<std::set<std::string>> afterTick = {
        Expand({"z1"}), Expand({"z1", "z2"}), Expand({"z1", "z2", "z3"}), {}, Expand({"z1"}),
    };
    GameRig rig;
    rig.startGame(true);
    // Stops 1 ms short of the first tick, to show that play begins without marks and that the tick
    // is not early.
    rig.advance(299);
    EXPECT_EQ(Only(rig.lit(), {"Im_Pimbo"}), Expand({"d"})) << "asleep, without marks";
    rig.advance(1);
    for (std::size_t tick = 0; tick < afterTick.size(); ++tick) {
        // The first tick has been reached before the loop, so only the later ones need another 300
        // ms.
        if (tick > 0) rig.advance(300);
        EXPECT_EQ(Only(rig.lit(), {"Im_Pimbo"}), Join({Expand({"d"}), afterTick[tick]}))
            << "tick " << tick + 1;
    }
}

} // namespace
} // namespace kb::test
