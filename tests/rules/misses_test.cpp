// The two ways to miss, step by step on the virtual clock; the count of the miss; the third miss
// with the game over, the best score and the return to the clock; ACL cutting into each sequence.
#include "timeline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace kb::test {
namespace {

constexpr bool A = true;
constexpr bool B = false;

const std::set<std::string> kOneMiss = {"Im_Miss0", "Im_Miss1"};

// The dog back on platform 2 with its hammer raised, as every resumption after a miss puts it.
const std::set<std::string> kDogOn2 = {"Im_Kerno2down", "Im_Kerno2Hup"};

// Play, the miss counted and the dog on platform 2: what the end of a miss that is not the last
// leaves.
void ExpectPlayResumedAfterFirstMiss(GameRig& rig) {
    EXPECT_EQ(rig.core.MissCount, 1);
    EXPECT_TRUE(rig.core.ControlsOn);
    EXPECT_EQ(rig.core.KernoPos, 2);
    EXPECT_EQ(rig.core.HitPoints, 1);
    EXPECT_TRUE(rig.core.TimerGioco->Enabled());
    EXPECT_TRUE(rig.notes().empty());
}

// ---- The fall off an end -----------------------------------------------------------------------

struct FallCase {
    const char* name;
    int platform;
    int key;
    const char* inTheAir;
    const char* fallen;
};
void PrintTo(const FallCase& c, std::ostream* os) {
    *os << c.name;
}

class Fall : public ::testing::TestWithParam<FallCase> {};

TEST_P(Fall, BlinksAndCountsTheMiss2900MsAfterTheKey) {
    const FallCase& c = GetParam();
    GameRig rig;
    rig.startGame(A);
    HopTo(rig, c.platform);
    rig.takeTrace();
    rig.core.FormKeyDown(c.key);
    const Millis origin = rig.now();
    rig.core.FormKeyUp(c.key);
    const Watch watch{"Im_Kerno", "Im_Miss"};
    ExpectTimeline(rig, origin, watch,
                   {
                       {0, {c.inTheAir}}, // no jump sound
                       {100, {c.inTheAir}, {"PlaySound -1 Miss2"}},
                       {500, {c.fallen}},
                       {1100, {}},
                       {1700, {c.fallen}},
                       {2300, {}},
                       {2900, With(kDogOn2, kOneMiss), {}, {}, ExpectPlayResumedAfterFirstMiss},
                   });
}

INSTANTIATE_TEST_SUITE_P(
    Ends, Fall,
    ::testing::Values(FallCase{"LeftOfPlatform1", 1, vk::Left, "Im_Kerno0up", "Im_Kerno0down"},
                      FallCase{"RightOfPlatform4", 4, vk::Right, "Im_Kerno4up", "Im_Kerno5down"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The woken bird ----------------------------------------------------------------------------

struct BirdCase {
    const char* name;
    std::set<std::string> notes; // the tick of column 3 carries the note of 3,4 to the top
};
void PrintTo(const BirdCase& c, std::ostream* os) {
    *os << c.name;
}

class WokenBird : public ::testing::TestWithParam<BirdCase> {};

TEST_P(WokenBird, FlapsAndCountsTheMiss5710MsAfterTheNoteReachedTheTop) {
    GameRig rig;
    rig.startGame(A); // the first tick moves column 3, 495 ms on
    rig.setNotes(GetParam().notes);
    rig.takeTrace();
    rig.advance(rig.core.TimerGioco->Interval());
    const Millis origin = rig.now();
    ASSERT_EQ(rig.core.SeqStep, 3);

    // Bird 1 sleeps on with the z-mark the birds had when play stopped; bird 3 wakes.
    const std::set<std::string> bird1 = {"Im_Pimbo1d", "Im_Pimbo1z1"};
    const auto awake = With(bird1, {"Im_Pimbo3u"});
    const auto asleep = With(bird1, {"Im_Pimbo3d"});
    const Watch watch{"Im_Pimbo1", "Im_Pimbo3", "Im_Miss"};
    ExpectTimeline(
        rig, origin, watch,
        {
            {0, {"Im_Pimbo1d", "Im_Pimbo1z1", "Im_Pimbo3d", "Im_Pimbo3z1"}}, // no melody note
            {200, awake, {"PlaySound -1 Miss1"}},
            {685, asleep},
            {1170, awake},
            {1655, asleep},
            {2140, awake},
            {2625, asleep},
            {3110, awake},
            {5210,
             awake,
             {},
             {},
             [](GameRig& r) { EXPECT_FALSE(r.core.TimerMissNoteKerno->Enabled()); }},
            {5710,
             With({"Im_Pimbo1d", "Im_Pimbo3d"}, kOneMiss),
             {},
             {},
             ExpectPlayResumedAfterFirstMiss},
        });
}

INSTANTIATE_TEST_SUITE_P(Arrivals, WokenBird,
                         ::testing::Values(BirdCase{"Column3", {"3,4"}},
                                           BirdCase{"Columns1And3Together", {"1,5", "3,4"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The dog's run to an end while the bird wakes ----------------------------------------------

struct RunCase {
    const char* name;
    std::set<std::string> pose; // the dog's segments when the note reaches the top
    int kernoPos;
    bool movedLeft;
    // The dog at each further tick of its timer, 440 ms apart, up to the first fallen frame.
    std::vector<std::set<std::string>> route;
    bool endsLeft;
};
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

const std::set<std::string> k0up = {"Im_Kerno0up"}, k1up = {"Im_Kerno1up"}, k2up = {"Im_Kerno2up"},
                            k3up = {"Im_Kerno3up"}, k4up = {"Im_Kerno4up"};
const std::set<std::string> kOn1 = {"Im_Kerno1down", "Im_Kerno1Hup"},
                            kOn2 = {"Im_Kerno2down", "Im_Kerno2Hup"},
                            kOn3 = {"Im_Kerno3down", "Im_Kerno3Hup"},
                            kOn4 = {"Im_Kerno4down", "Im_Kerno4Hup"};
const std::set<std::string> kDownLeft = {"Im_Kerno0down"}, kDownRight = {"Im_Kerno5down"};
const std::vector<std::set<std::string>> kFrom1 = {k0up, kDownLeft};
const std::vector<std::set<std::string>> kFrom2 = {k1up, kOn1, k0up, kDownLeft};
const std::vector<std::set<std::string>> kFrom3 = {k3up, kOn4, k4up, kDownRight};
const std::vector<std::set<std::string>> kFrom4 = {k4up, kDownRight};

// clang-format off
const RunCase kRuns[] = {
    {"StandingOn1", kOn1, 1, false, kFrom1, true},
    {"StrikingOn1", {"Im_Kerno1down", "Im_Kerno1Hdown"}, 1, false, kFrom1, true},
    {"StandingOn2", kOn2, 2, false, kFrom2, true},
    {"StrikingOn2", {"Im_Kerno2down", "Im_Kerno2Hdown"}, 2, false, kFrom2, true},
    {"StandingOn3", kOn3, 3, true, kFrom3, false},
    {"StrikingOn3", {"Im_Kerno3down", "Im_Kerno3Hdown"}, 3, true, kFrom3, false},
    {"StandingOn4", kOn4, 4, true, kFrom4, false},
    {"StrikingOn4", {"Im_Kerno4down", "Im_Kerno4Hdown"}, 4, true, kFrom4, false},
    {"InTheAirBetween1And2", k1up, 1, false, {kOn1, k0up, kDownLeft}, true},
    {"InTheAirBetween2And3MovingLeft", k2up, 3, true, {kOn2, k1up, kOn1, k0up, kDownLeft}, true},
    {"InTheAirBetween2And3MovingRight", k2up, 2, false, {kOn3, k3up, kOn4, k4up, kDownRight}, false},
    {"InTheAirBetween3And4", k3up, 4, true, {kOn4, k4up, kDownRight}, false},
};
// clang-format on

class DogRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(DogRun, RunsOffTheNearerEndAndBlinksUntilTheBirdStopsIt) {
    const RunCase& c = GetParam();
    GameRig rig;
    rig.startGame(A);
    rig.core.Lcd.NascondiTuttoKerno();
    for (const std::string& s : c.pose) rig.core.Segments[s].Show();
    rig.core.KernoPos = c.kernoPos;
    rig.core.MovedLeft = c.movedLeft;
    rig.setNotes({"3,4"});
    rig.advance(rig.core.TimerGioco->Interval());
    const Millis origin = rig.now();
    rig.takeTrace();

    // The first tick, at once, only picks the route; then a step every 440 ms until the bird's
    // eighth step (5210 ms) stops the run, the fallen dog blinking once it lies there.
    std::vector<Frame> frames = {{0, c.pose}, {1, c.pose}};
    const auto& fallen = c.endsLeft ? kDownLeft : kDownRight;
    Millis at = 441;
    for (const auto& shown : c.route) frames.push_back({at, shown}), at += 440;
    for (bool lit = false; at < 5210; at += 440, lit = !lit)
        frames.push_back({at, lit ? fallen : std::set<std::string>{}});
    frames.push_back({5710, kDogOn2, {}, {}, [&](GameRig& r) {
                          EXPECT_EQ(r.core.MovedLeft, c.endsLeft);
                          ExpectPlayResumedAfterFirstMiss(r);
                      }});
    ExpectTimeline(rig, origin, Watch{"Im_Kerno"}, frames, /*sounds=*/false);
}

INSTANTIATE_TEST_SUITE_P(Poses, DogRun, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The third miss ----------------------------------------------------------------------------

const std::set<std::string> kThreeMisses = {"Im_Miss0", "Im_Miss1", "Im_Miss2", "Im_Miss3"};

TEST(GameOver, ComesAfter1700MsAndGivesWayToTheClockAfterFiveMinutes) {
    GameRig rig({{"HiscoreA", 500}});
    rig.startGame(A);
    ShowMisses(rig, 2);
    rig.core.Score = 1234;
    HopTo(rig, 1);
    rig.takeTrace();
    rig.core.FormKeyDown(vk::Left);
    const Millis origin = rig.now();
    const std::set<std::string> twoMisses = {"Im_Miss0", "Im_Miss1", "Im_Miss2", "Im_GameA"};
    const auto over = With(kThreeMisses, {"Im_GameA"});
    ExpectTimeline(
        rig, origin, Watch{"Im_Kerno", "Im_Miss", "Im_Game", "Im_TimePP"},
        {
            {0, With(twoMisses, {"Im_Kerno0up"})},
            {100, With(twoMisses, {"Im_Kerno0up"}), {"PlaySound -1 Miss2"}},
            {500, With(twoMisses, {"Im_Kerno0down"})},
            {1100, twoMisses},
            {1700, With(twoMisses, {"Im_Kerno0down"})},
            {2300, twoMisses},
            // The third miss: the jingle, and play stays stopped; the game is not over yet.
            {2900,
             over,
             {"PlaySound -1 Over"},
             {},
             [](GameRig& r) {
                 EXPECT_TRUE(r.core.InGame);
                 EXPECT_FALSE(r.core.ControlsOn);
                 EXPECT_EQ(r.timers.NextDue(), r.now() + 1700); // TimerOver alone
                 EXPECT_TRUE(r.core.TimerOver->Enabled());
             }},
            {4600,
             over,
             {},
             {},
             [](GameRig& r) {
                 EXPECT_FALSE(r.core.InGame);
                 EXPECT_EQ(r.core.Score, 234);
                 EXPECT_EQ(r.core.HiScoreA, 500);
                 EXPECT_EQ(r.store.writes, 0);
                 EXPECT_EQ(r.core.BlinkMode, BlinkKind::GameOver);
                 EXPECT_TRUE(r.core.TimerBlink->Enabled());
                 EXPECT_TRUE(r.core.TimerOver2->Enabled());
             }},
            {5300, With(over, {"Im_Kerno0down"})},
            {6000, over},
        });

    const Millis clockBack = origin + 4600 + 300000;
    rig.advance(clockBack - 1 - rig.now());
    EXPECT_EQ(rig.core.GameMode, DeviceMode::GameA);
    EXPECT_TRUE(rig.core.TimerBlink->Enabled());
    rig.advance(1);
    EXPECT_EQ(Watch({"Im_Kerno", "Im_Miss", "Im_Game", "Im_Time"})(rig),
              std::set<std::string>{"Im_TimePP"});
    EXPECT_EQ(rig.core.GameMode, DeviceMode::Clock);
    EXPECT_FALSE(rig.core.TimerBlink->Enabled());
    EXPECT_FALSE(rig.core.TimerOver2->Enabled());
    rig.advance(1); // the clock's first tick: the virtual day began with the rig at 00:00
    EXPECT_EQ(rig.readout(), "1205");
    EXPECT_TRUE(rig.isLit("Im_TimeAM"));
}

struct BestCase {
    const char* name;
    bool gameA;
    int stored;
    int score;
    int best;
    bool written;
};
void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class BestScore : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestScore, IsKeptAtTheGameOverOnlyWhenTheReducedScoreBeatsIt) {
    const BestCase& c = GetParam();
    GameRig rig({{c.gameA ? "HiscoreA" : "HiscoreB", c.stored}});
    rig.startGame(c.gameA);
    ShowMisses(rig, 2);
    rig.core.Score = c.score;
    HopTo(rig, 1);
    rig.tap(vk::Left);
    rig.advance(2900 + 1699);
    EXPECT_EQ(rig.store.writes, 0) << "nothing before the game over";
    rig.advance(1);
    ASSERT_FALSE(rig.core.InGame);
    EXPECT_EQ(c.gameA ? rig.core.HiScoreA : rig.core.HiScoreB, c.best);
    EXPECT_EQ(c.gameA ? rig.core.HiScoreB : rig.core.HiScoreA, 0);
    using Writes = std::vector<std::pair<std::string, int>>;
    const Writes expected =
        c.written ? Writes{{c.gameA ? "HiScoreA" : "HiScoreB", c.best}} : Writes{};
    EXPECT_EQ(rig.store.written, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BestScore,
    ::testing::Values(BestCase{"A_1234_against_500_keeps_500", A, 500, 1234, 500, false},
                      BestCase{"A_equal_writes_nothing", A, 500, 500, 500, false},
                      BestCase{"A_501_against_500", A, 500, 501, 501, true},
                      BestCase{"B_1234_against_100_keeps_234", B, 100, 1234, 234, true},
                      BestCase{"B_stored_1500_is_never_beaten", B, 1500, 999, 1500, false},
                      BestCase{"A_stored_minus_5_is_beaten_by_0", A, -5, 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Another copy of the program shares the store and ended a game while this one played. The game
// over compares with what the store holds then, once the score beats the best this copy knows.
struct SharedCase {
    const char* name;
    bool gameA;
    int stored;    // at start-up
    int meanwhile; // stored by the other copy during the game
    int score;
    int best; // held and shown afterwards
    bool written;
};
void PrintTo(const SharedCase& c, std::ostream* os) {
    *os << c.name;
}

class BestScoreOfTwoCopies : public ::testing::TestWithParam<SharedCase> {};

TEST_P(BestScoreOfTwoCopies, IsTheHigherOfTheStoredAndThisGame) {
    const SharedCase& c = GetParam();
    const char* name = c.gameA ? "HiScoreA" : "HiScoreB";
    GameRig rig({{name, c.stored}});
    rig.startGame(c.gameA);
    rig.store.Set(name, c.meanwhile);
    ShowMisses(rig, 2);
    rig.core.Score = c.score;
    HopTo(rig, 1);
    rig.tap(vk::Left);
    rig.advance(2900 + 1700);
    ASSERT_FALSE(rig.core.InGame);
    EXPECT_EQ(c.gameA ? rig.core.HiScoreA : rig.core.HiScoreB, c.best);
    using Writes = std::vector<std::pair<std::string, int>>;
    const Writes expected = c.written ? Writes{{name, c.score}} : Writes{};
    EXPECT_EQ(rig.store.written, expected);
    EXPECT_EQ(rig.store.Stored(name), c.written ? c.score : c.meanwhile);
    // What the device shows while the game's button is held.
    (rig.core.*(c.gameA ? &GameCore::Puls_GameAMouseDown : &GameCore::Puls_GameBMouseDown))(
        MouseButton::Left);
    EXPECT_EQ(rig.readout(), "_" + std::to_string(c.best));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BestScoreOfTwoCopies,
    ::testing::Values(
        SharedCase{"A_other_copys_700_beats_500", A, 100, 700, 500, 700, false},
        SharedCase{"B_500_beats_other_copys_300", B, 100, 300, 500, 500, true},
        SharedCase{"A_equal_to_other_copys_writes_nothing", A, 100, 500, 500, 500, false},
        SharedCase{"A_other_copy_reset_and_450_beats_0", A, 400, 0, 450, 450, true},
        // A score short of this copy's own best is not compared, as before.
        SharedCase{"A_other_copy_reset_and_300_keeps_400", A, 400, 0, 300, 400, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- ACL inside a sequence ---------------------------------------------------------------------

enum class Trigger { Fall, NoteAtTheTop };

struct AclCase {
    const char* name;
    int missesBefore;
    Trigger trigger;
    Millis aclAt;    // after the key or the tick that started the sequence
    int missesShown; // the count when ACL comes
};
void PrintTo(const AclCase& c, std::ostream* os) {
    *os << c.name;
}

class AclInASequence : public ::testing::TestWithParam<AclCase> {};

TEST_P(AclInASequence, StopsItWithoutCountingOrStoring) {
    const AclCase& c = GetParam();
    GameRig rig;
    rig.startGame(A);
    ShowMisses(rig, c.missesBefore);
    rig.core.Score = 900;
    if (c.trigger == Trigger::Fall) {
        HopTo(rig, 1);
        rig.tap(vk::Left);
    } else {
        rig.setNotes({"3,4"});
        rig.advance(rig.core.TimerGioco->Interval());
    }
    rig.advance(c.aclAt);
    ASSERT_EQ(rig.core.MissCount, c.missesShown);
    rig.takeTrace();

    rig.core.Sh_ACLMouseDown(MouseButton::Left);
    rig.advance(400000);

    EXPECT_EQ(rig.takeSounds(), std::vector<std::string>{"StopSound -3"});
    EXPECT_EQ(rig.core.MissCount, c.missesShown);
    EXPECT_FALSE(rig.core.InGame);
    EXPECT_FALSE(rig.core.ControlsOn);
    EXPECT_EQ(rig.timers.NextDue(), std::nullopt) << "every timer stopped, the clock too";
    EXPECT_EQ(rig.core.HiScoreA, 0);
    EXPECT_EQ(rig.store.writes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AclInASequence,
    ::testing::Values(AclCase{"FallAt1000", 0, Trigger::Fall, 1000, 0},
                      AclCase{"FallAtItsLastMillisecond", 1, Trigger::Fall, 2899, 1},
                      AclCase{"BirdAt3000", 0, Trigger::NoteAtTheTop, 3000, 0},
                      AclCase{"BirdBetweenItsLastSteps", 1, Trigger::NoteAtTheTop, 5500, 1},
                      AclCase{"ThirdFallAt2000", 2, Trigger::Fall, 2000, 2},
                      AclCase{"GameOverPendingAfterAFall", 2, Trigger::Fall, 4000, 3},
                      AclCase{"GameOverPendingItsLastMillisecond", 2, Trigger::NoteAtTheTop,
                              5710 + 1699, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kb::test
