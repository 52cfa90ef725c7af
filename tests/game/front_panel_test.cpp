// The front panel: the device's states against its four buttons, the other mouse buttons, and
// the releases of presses that came during a game.
#include "game_rig.h"
#include "screen_sets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kb::test {
namespace {

// Drives the GameCore's mouse handlers through a GameRig and holds what they leave against tables
// of expected results. Enter() brings a new rig to a State, Of() turns a Button into its pair of
// handlers, and Lit() turns a Screen into the set of segments that must be on. ExpectOutcome()
// then checks one half of a PanelCase row, first after the press and again after the release. The
// later tests cover the other mouse buttons, a release that comes after the game has ended, and
// ACL during a score blink. Each test builds its own rig, so no state passes between them.
enum class State { Reset, Clock, BestScoreView, AlarmView, Game, GameOver };
// ACL stands apart from the rest: it has no picture to hide, and it is the one button whose press
// ends a running game.
enum class Button { GameA, GameB, Time, ACL };

std::string Name(State s) {
    switch (s) {
    case State::Reset:
        return "Reset";
    case State::Clock:
        return "Clock";
    case State::BestScoreView:
        return "BestScoreView";
    case State::AlarmView:
        return "AlarmView";
    case State::Game:
        return "Game";
    case State::GameOver:
        return "GameOver";
    }
    // Reached only by a value without a case. gtest takes just letters, digits and underscores in
    // a test name, so a new enumerator needs its own case before it can appear in a table.
    return "?";
}

std::string Name(Button b) {
    switch (b) {
    case Button::GameA:
        return "GameA";
    case Button::GameB:
        return "GameB";
    case Button::Time:
        return "Time";
    case Button::ACL:
        return "ACL";
    }
    return "?";
}

std::string Name(MouseButton m) {
    switch (m) {
    case MouseButton::Left:
        return "Left";
    case MouseButton::Right:
        return "Right";
    case MouseButton::Middle:
        return "Middle";
    }
    return "?";
}

using Handler = void (GameCore::*)(MouseButton);
// Pointers to members, so one test body can serve every button; they are called as
// (rig.core.*h.press)(button).
struct Handlers {
    Handler press;
    Handler release;
    const char* picture; // nullptr for ACL, which has none
};

Handlers Of(Button b) {
    switch (b) {
    case Button::GameA:
        return {&GameCore::Puls_GameAMouseDown, &GameCore::Puls_GameAMouseUp, "Puls_GameA"};
    case Button::GameB:
        return {&GameCore::Puls_GameBMouseDown, &GameCore::Puls_GameBMouseUp, "Puls_GameB"};
    case Button::Time:
        return {&GameCore::Puls_TimeMouseDown, &GameCore::Puls_TimeMouseUp, "Puls_Time"};
    case Button::ACL:
        return {&GameCore::Sh_ACLMouseDown, &GameCore::Sh_ACLMouseUp, nullptr};
    }
    // All three members are null here, and calling through a null member pointer is undefined, so
    // a new Button needs a case above.
    return {};
}

// Two different scores, so a readout shows which game's best is on screen: "_123" for A, "_042"
// for B.
const std::vector<std::pair<std::string, int>> kStoredBest = {{"HiScoreA", 123}, {"HiScoreB", 42}};

// From platform 2, where play starts and resumes: a jump to platform 1, then off its end, and
// the fall's run to the count of the miss.
void FallOff(GameRig& rig) {
    rig.tap(vk::Left);
    // A jump lasts 600 ms. The second arrow has to wait for the landing, since keys pressed in the
    // air are ignored.
    rig.advance(600);
    rig.tap(vk::Left);
    rig.advance(2900);
}

// The views are the screens a held button shows: the best score with GAME B held, the alarm
// time with TIME held, both from the reset state.
void Enter(GameRig& rig, State s) {
    switch (s) {
    case State::Reset:
        break;
    case State::Clock:
        // 9:05 cannot be mistaken for the 1200 that the TIME rows expect, so those rows tell the
        // alarm's reading from the clock's.
        rig.clock.Set({9, 5, 0, 0});
        rig.clickTime();
        // TimerClock starts with an interval of 1 ms; this lets it tick once, so the state begins
        // with the clock running.
        rig.advance(1);
        break;
    case State::BestScoreView:
        // The button is left down on purpose: the view lasts only while it is held, as the release
        // would start game B.
        rig.core.Puls_GameBMouseDown(MouseButton::Left);
        break;
    case State::AlarmView:
        rig.core.Puls_TimeMouseDown(MouseButton::Left);
        break;
    case State::Game:
        rig.startGame(true);
        break;
    case State::GameOver:
        rig.startGame(true);
        for (int miss = 0; miss < 3; ++miss) FallOff(rig);
        // The third miss only starts TimerOver. The game counts as over, with InGame false, once
        // its 1700 ms have passed.
        rig.advance(1700);
        break;
    }
    // Drops the sounds and timer runs of the setup, so that what a test reads afterwards comes
    // from its own button.
    rig.takeTrace();
}

// What the press or the release leaves.
enum class Screen {
    Unchanged,
    BestA,
    BestB,
    GameStartA,
    GameStartB,
    AlarmWithPiano,
    AlarmNoPiano,
    ClockWithPiano,
    ClockNoPiano,
    Reset
};

// The rig is used only for its list of segment names, not for what is lit on it, so the rig under
// test can be passed without the check comparing it with itself.
std::set<std::string> Lit(Screen s, const GameRig& fresh) {
    // The alarm set is the clock set plus Im_Bimo1. The two share the PM mark because a TIME
    // release leaves the alarm's reading on screen until TimerClock's first tick.
    const std::set<std::string> alarm = {"Im_TimePP", "Im_TimePM", "Im_Bimo1"};
    const std::set<std::string> clock = {"Im_TimePP", "Im_TimePM"};
    switch (s) {
    // ExpectOutcome() compares this case with the sets taken before the action and does not call
    // Lit() for it.
    case Screen::Unchanged:
        break;
    case Screen::BestA:
        return Join({{"Im_GameA"}, kDigitPlaces});
    case Screen::BestB:
        return Join({{"Im_GameB"}, kDigitPlaces});
    case Screen::GameStartA:
        return Join({kScenery, {"Im_GameA"}, kDigitPlaces});
    case Screen::GameStartB:
        return Join({kScenery, {"Im_GameB"}, kDigitPlaces});
    case Screen::AlarmWithPiano:
        return Join({kScenery, {"Im_Piano1"}, alarm, kDigitPlaces});
    // Expected only when TIME is pressed out of the best-score view: that screen holds no piano,
    // and the alarm does not bring one in.
    case Screen::AlarmNoPiano:
        return Join({kScenery, alarm, kDigitPlaces});
    case Screen::ClockWithPiano:
        return Join({kScenery, {"Im_Piano1"}, clock, kDigitPlaces});
    case Screen::ClockNoPiano:
        return Join({kScenery, clock, kDigitPlaces});
    case Screen::Reset: {
        // Every segment but the PM mark.
        std::set<std::string> all;
        for (const Segment& seg : fresh.core.Segments.InStackingOrder())
            if (SegmentModel::OnScreen(seg.Name()) && seg.Name() != "Im_TimePM")
                all.insert(std::string(seg.Name()));
        return all;
    }
    }
    return {};
}

// What must hold right after one press or one release, before any time passes. Timers that were
// just started are therefore seen as running, not yet as having ticked.
struct Outcome {
    // GameMode as a number: 1 after a GAME A release, 2 after GAME B, 0 in the clock, 3 after a
    // reset.
    int gameMode;
    bool inGame;
    // Each entry is a name and an interval in ms, as in "TimerPimbo/300". The whole set is
    // compared, so a timer left running fails the case just as a missing one does.
    std::set<std::string> timers;
    Screen screen;
    std::string readout; // "" with Screen::Unchanged: as before
    std::vector<std::string> sounds;
    bool touchesNothing = false; // not a single game variable changes
};

// One row of the table. The release is measured from the state the press left, not from the state
// the test entered.
struct PanelCase {
    State state;
    Button button;
    Outcome press;
    Outcome release;
};

// These constants are built at run time in the order they are written. The outcomes and the table
// below copy them, so they have to stay above both.
const std::set<std::string> kNone = {};
const std::set<std::string> kIntro = {"TimerMusicaAvvio/1"};
const std::set<std::string> kClockStart = {"TimerClock/1"};
const std::set<std::string> kPlay = {"TimerGioco/495", "TimerPimbo/300"};
const std::set<std::string> kGameOverDisplay = {"TimerBlink/700", "TimerOver2/300000"};
const std::vector<std::string> kSilent = {};
const std::vector<std::string> kStartTune = {"PlaySound -1 Start"};
const std::vector<std::string> kSilence = {"StopSound -3"};

// Shorthands for the rows that recur.
Outcome BestA(int mode) {
    return {mode, false, kNone, Screen::BestA, "_123", kSilent};
}
// The press leaves the mode alone, hence the argument: 3 from reset, 0 from the clock, 1 after a
// game A. Only the release changes it. The readout has four places, the first of them blank here,
// so 42 reads "_042".
Outcome BestB(int mode) {
    return {mode, false, kNone, Screen::BestB, "_042", kSilent};
}
// The same from every state that allows a start: the release sets the mode, clears the reading to
// 000 and leaves only the intro's timer on.
const Outcome kStartsA = {1, true, kIntro, Screen::GameStartA, "_000", kStartTune};
const Outcome kStartsB = {2, true, kIntro, Screen::GameStartB, "_000", kStartTune};
const Outcome kResets = {3, false, kNone, Screen::Reset, "1200", kSilent};
// The mode and timers are still given, although nothing may change, so the row also proves that
// Enter() reached the state it names.
Outcome Nothing(int mode, bool inGame, const std::set<std::string>& timers) {
    return {mode, inGame, timers, Screen::Unchanged, "", kSilent, true};
}
// The ACL press only halts: timers off, sound stopped, InGame false, while the screen keeps its
// last picture. The return to mode 3 waits for the release, see kResets.
Outcome Stops(int mode) {
    return {mode, false, kNone, Screen::Unchanged, "", kSilence};
}

// A button cannot be pressed again while it is held, so the best-score view (GAME B held) has
// no GAME B row and the alarm view (TIME held) no TIME row.
const PanelCase kPanelCases[] = {
    {State::Reset, Button::GameA, BestA(3), kStartsA},
    {State::Reset, Button::GameB, BestB(3), kStartsB},
    {State::Reset,
     Button::Time,
     {3, false, kNone, Screen::AlarmWithPiano, "1200", kSilent},
     {0, false, kClockStart, Screen::ClockWithPiano, "1200", kSilent}},
    {State::Reset, Button::ACL, Nothing(3, false, kNone), Nothing(3, false, kNone)},

    {State::Clock, Button::GameA, BestA(0), kStartsA},
    {State::Clock, Button::GameB, BestB(0), kStartsB},
    // In the clock the screen is not prepared again: the alarm reading goes over the clock's.
    {State::Clock,
     Button::Time,
     {0, false, kNone, Screen::AlarmWithPiano, "1200", kSilent},
     {0, false, kClockStart, Screen::ClockWithPiano, "1200", kSilent}},
    {State::Clock, Button::ACL, Stops(0), kResets},

    {State::BestScoreView, Button::GameA, BestA(3), kStartsA},
    {State::BestScoreView,
     Button::Time,
     {3, false, kNone, Screen::AlarmNoPiano, "1200", kSilent},
     {0, false, kClockStart, Screen::ClockNoPiano, "1200", kSilent}},
    // Held from the reset state, the mode is still 3, in which ACL does nothing.
    {State::BestScoreView, Button::ACL, Nothing(3, false, kNone), Nothing(3, false, kNone)},

    {State::AlarmView, Button::GameA, BestA(3), kStartsA},
    {State::AlarmView, Button::GameB, BestB(3), kStartsB},
    {State::AlarmView, Button::ACL, Nothing(3, false, kNone), Nothing(3, false, kNone)},

    {State::Game, Button::GameA, Nothing(1, true, kPlay), Nothing(1, true, kPlay)},
    {State::Game, Button::GameB, Nothing(1, true, kPlay), Nothing(1, true, kPlay)},
    {State::Game, Button::Time, Nothing(1, true, kPlay), Nothing(1, true, kPlay)},
    {State::Game, Button::ACL, Stops(1), kResets},

    {State::GameOver, Button::GameA, BestA(1), kStartsA},
    {State::GameOver, Button::GameB, BestB(1), kStartsB},
    {State::GameOver,
     Button::Time,
     {1, false, kNone, Screen::AlarmWithPiano, "1200", kSilent},
     {0, false, kClockStart, Screen::ClockWithPiano, "1200", kSilent}},
    {State::GameOver, Button::ACL, Stops(1), kResets},
};

class PanelTest : public ::testing::TestWithParam<PanelCase> {};

using Variables = std::vector<std::pair<std::string, int>>;

// Copies names along with values, so a failed comparison shows which variable moved.
Variables VariablesOf(const GameRig& rig) {
    Variables vars;
    for (const auto& v : rig.core.StateVariables()) vars.emplace_back(v.name, v.value);
    return vars;
}

void ExpectOutcome(GameRig& rig, const Outcome& want, const std::set<std::string>& litBefore,
                   const std::string& readoutBefore, const Variables& variablesBefore,
                   const char* when) {
    // Adds "after the press" or "after the release" to each failure below, since both halves of a
    // row run through the same lines.
    SCOPED_TRACE(when);
    if (want.touchesNothing) {
        EXPECT_EQ(VariablesOf(rig), variablesBefore);
    }
    EXPECT_EQ(static_cast<int>(rig.core.GameMode), want.gameMode);
    EXPECT_EQ(rig.core.InGame, want.inGame);
    EXPECT_EQ(rig.timersOn(), want.timers);
    // Taking the sounds also clears them, so the check after the release does not see those of the
    // press again.
    EXPECT_EQ(rig.takeSounds(), want.sounds);
    if (want.screen == Screen::Unchanged) {
        // The lit set does not hold the buttons' own pictures. That is why a press can hide its
        // picture and still count as leaving the screen unchanged.
        EXPECT_EQ(rig.lit(), litBefore);
        EXPECT_EQ(rig.readout(), readoutBefore);
    } else {
        EXPECT_EQ(rig.lit(), Lit(want.screen, rig));
        EXPECT_EQ(rig.readout(), want.readout);
    }
}

TEST_P(PanelTest, PressThenRelease) {
    const PanelCase& c = GetParam();
    GameRig rig(kStoredBest);
    Enter(rig, c.state);
    const Handlers h = Of(c.button);

    // Taken after Enter() and before the press; rows with Screen::Unchanged have nothing else to
    // be compared with.
    const auto litBefore = rig.lit();
    const auto readoutBefore = rig.readout();
    const auto variablesBefore = VariablesOf(rig);
    (rig.core.*h.press)(MouseButton::Left);
    // ACL has no picture, so the check is left out for it, here and after the release.
    if (h.picture) {
        EXPECT_FALSE(rig.isLit(h.picture)) << "the picture hides while held";
    }
    ExpectOutcome(rig, c.press, litBefore, readoutBefore, variablesBefore, "after the press");
    if (c.press.screen == Screen::BestA) {
        // The columns depend on the game whose button is held, not on the state before: 2 and 3
        // for A, 0 and 2 for B. They are set by the press already, before the release starts play.
        EXPECT_EQ(rig.core.QuietColumn, 2);
        EXPECT_EQ(rig.core.TickColumn, 3);
    } else if (c.press.screen == Screen::BestB) {
        EXPECT_EQ(rig.core.QuietColumn, 0);
        EXPECT_EQ(rig.core.TickColumn, 2);
    }

    // A second set of readings for the release. For a press that changes the screen, such as GAME
    // A from reset, the first set is already out of date here.
    const auto litPressed = rig.lit();
    const auto readoutPressed = rig.readout();
    const auto variablesPressed = VariablesOf(rig);
    (rig.core.*h.release)(MouseButton::Left);
    if (h.picture) {
        EXPECT_TRUE(rig.isLit(h.picture));
    }
    ExpectOutcome(rig, c.release, litPressed, readoutPressed, variablesPressed,
                  "after the release");
}

INSTANTIATE_TEST_SUITE_P(States, PanelTest, ::testing::ValuesIn(kPanelCases),
                         [](const ::testing::TestParamInfo<PanelCase>& info) {
                             // Test names must be unique within a suite; they are, because each
                             // pair of state and button has at most one row in the table.
                             return Name(info.param.state) + "_" + Name(info.param.button);
                         });

// Everything a button could change, to compare before and after.
struct Snapshot {
    std::set<std::string> lit;
    std::string digits;
    Variables variables;
    std::set<std::string> timers;
    // In the order of the list in Take(). They are kept apart because the lit set does not report
    // them.
    std::vector<bool> pictures;
};

Snapshot Take(const GameRig& rig) {
    Snapshot s{rig.lit(), rig.digits(), VariablesOf(rig), rig.timersOn(), {}};
    // Puls_Hit belongs to the Ctrl key and to none of the four buttons, but a stray mouse button
    // must not touch it either.
    for (const char* p : {"Puls_GameA", "Puls_GameB", "Puls_Time", "Puls_Hit"})
        s.pictures.push_back(rig.isLit(p));
    return s;
}

using OtherButtonCase = std::tuple<State, Button, MouseButton>;
class OtherMouseButtonTest : public ::testing::TestWithParam<OtherButtonCase> {};

// Runs all 48 combinations, including GAME B in the best-score view and TIME in the alarm view,
// which the panel table leaves out. There the left button already holds the picture hidden, and a
// right or middle release must not bring it back.
TEST_P(OtherMouseButtonTest, ChangesNothingNotEvenThePicture) {
    const auto [state, button, mouse] = GetParam();
    GameRig rig(kStoredBest);
    Enter(rig, state);
    const Handlers h = Of(button);
    const Snapshot before = Take(rig);
    (rig.core.*h.press)(mouse);
    // Taken while the other button is down, so that a change made by the press and undone by the
    // release is still caught.
    const Snapshot held = Take(rig);
    (rig.core.*h.release)(mouse);
    const Snapshot after = Take(rig);
    for (const Snapshot* s : {&held, &after}) {
        EXPECT_EQ(s->lit, before.lit);
        EXPECT_EQ(s->digits, before.digits);
        EXPECT_EQ(s->variables, before.variables);
        EXPECT_EQ(s->timers, before.timers);
        EXPECT_EQ(s->pictures, before.pictures);
    }
    // No time passes between Enter() and here, so the ticks of a running game cannot add to the
    // trace; any line would come from the handlers.
    EXPECT_TRUE(rig.takeTrace().empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, OtherMouseButtonTest,
    ::testing::Combine(::testing::Values(State::Reset, State::Clock, State::BestScoreView,
                                         State::AlarmView, State::Game, State::GameOver),
                       ::testing::Values(Button::GameA, Button::GameB, Button::Time, Button::ACL),
                       ::testing::Values(MouseButton::Right, MouseButton::Middle)),
    [](const ::testing::TestParamInfo<OtherButtonCase>& info) {
        return Name(std::get<0>(info.param)) + "_" + Name(std::get<1>(info.param)) + "_" +
               Name(std::get<2>(info.param));
    });

// A GAME A, GAME B or TIME press during the pause before the game over, released once the game
// is over: the release only shows the picture again, and the game-over display runs on.
class ReleaseAfterTheGameEndedTest : public ::testing::TestWithParam<Button> {};

// A GAME A press made after the game is over leads to a new game on release. Here the press came
// while InGame was still true, so the same release must start nothing. ACL is not among the
// buttons, as its press would stop the game.
TEST_P(ReleaseAfterTheGameEndedTest, OnlyShowsThePicture) {
    GameRig rig(kStoredBest);
    rig.startGame(true);
    for (int miss = 0; miss < 3; ++miss) FallOff(rig);
    ASSERT_TRUE(rig.core.InGame);
    // The pause after the third miss: all other timers are off, but the game still counts as
    // running.
    ASSERT_EQ(rig.timersOn(), (std::set<std::string>{"TimerOver/1700"}));
    const Handlers h = Of(GetParam());

    (rig.core.*h.press)(MouseButton::Left);
    EXPECT_FALSE(rig.isLit(h.picture));
    EXPECT_EQ(rig.timersOn(), (std::set<std::string>{"TimerOver/1700"}));
    // Lets TimerOver run out while the button is still held, so that the press and the release
    // fall on different sides of the game's end.
    rig.advance(1700);
    ASSERT_FALSE(rig.core.InGame);
    rig.takeTrace();

    const auto litBefore = rig.lit();
    const auto readoutBefore = rig.readout();
    (rig.core.*h.release)(MouseButton::Left);
    EXPECT_TRUE(rig.isLit(h.picture));
    // Still the mode of the game just played; a release taken as a start would show in InGame and
    // the timers too.
    EXPECT_EQ(rig.core.GameMode, DeviceMode::GameA);
    EXPECT_FALSE(rig.core.InGame);
    EXPECT_EQ(rig.timersOn(), kGameOverDisplay);
    EXPECT_EQ(rig.lit(), litBefore);
    EXPECT_EQ(rig.readout(), readoutBefore);
    EXPECT_TRUE(rig.takeTrace().empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReleaseAfterTheGameEndedTest,
                         ::testing::Values(Button::GameA, Button::GameB, Button::Time),
                         [](const ::testing::TestParamInfo<Button>& info) {
                             return Name(info.param);
                         });

TEST(AclTest, ReleaseShowsTheScorePlacesTheBlinkLeftDark) {
    GameRig rig;
    rig.startGame(true);
    // The stroke that makes 100 points starts the score blink; its first step darkens the
    // three score places.
    rig.core.Score = 99;
    // Column 2, row 4: within reach of the dog, who starts play on platform 2. The hit takes the
    // score from 99 to 100.
    rig.setNotes({"2,4"});
    rig.tap(vk::Control);
    rig.advance(450);
    // Makes sure the blink is in its dark phase; in a lit phase ACL would have nothing to restore
    // and the test would prove nothing.
    ASSERT_EQ(rig.readout(), "____");
    for (int p = 2; p <= 4; ++p) ASSERT_FALSE(rig.core.Segments.DigitPos[p]->Visible());

    rig.clickACL();
    // DigitPos is counted from 1. Place 1 is no score place, but 1200 needs all four.
    for (int p = 1; p <= 4; ++p) EXPECT_TRUE(rig.core.Segments.DigitPos[p]->Visible()) << p;
    EXPECT_EQ(rig.readout(), "1200");
    // Long enough for a blink timer that survived the reset to darken or rewrite the reading.
    rig.advance(5000);
    EXPECT_EQ(rig.readout(), "1200") << "nothing blinks on";
}

} // namespace
} // namespace kb::test
