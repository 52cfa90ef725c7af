// The note tick: the rise of one column, the clock-seeded start of a note, the melody, the
// pianist, the stop when a note reaches the top; and the quiet column drawn anew when play
// resumes in Game A.
#include "game_rig.h"
#include "screen_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kb::test {
namespace {

// The three helpers each wrap one bound as a test on a drawn number, for the lists that forceDraws
// takes. The bound is captured by value, so the returned function stays valid after the helper has
// returned.
GameRig::DrawWanted AtLeast(std::uint32_t v) {
    return [v](std::uint32_t d) { return d >= v; };
}
GameRig::DrawWanted Below(std::uint32_t v) {
    return [v](std::uint32_t d) { return d < v; };
}
GameRig::DrawWanted Exactly(std::uint32_t v) {
    return [v](std::uint32_t d) { return d == v; };
}

// Keeps the trace's own order, so front() is the earliest run. The blank put before the name makes
// the whole timer name match, not just its ending.
std::vector<std::string> Runs(const std::vector<std::string>& trace, const std::string& timer) {
    std::vector<std::string> runs;
    for (const std::string& line : trace)
        if (line.starts_with("timer @") && line.ends_with(" " + timer)) runs.push_back(line);
    return runs;
}

// Spells a run as the trace does, so that whole lines can be compared: RunAt(495, "TimerGioco")
// gives "timer @495 TimerGioco".
std::string RunAt(Millis t, const std::string& timer) {
    return "timer @" + std::to_string(t) + " " + timer;
}

using Field = std::set<std::string>;
using Sounds = std::vector<std::string>;

struct FirstTickCase {
    const char* name;
    bool gameA;
    // Milliseconds from the start of play to the first tick.
    int interval;
    // Notes are written "column,row": "3,1" is column 3, row 1.
    Field field;
    const char* sound;
    int nextColumn;
};

class FirstTickTest : public ::testing::TestWithParam<FirstTickCase> {};

// The empty field forces the start, yet the tick still takes its one draw.
TEST_P(FirstTickTest, StartsANoteInTheFirstColumnWhateverTheDraw) {
    const FirstTickCase& c = GetParam();
    GameRig rig;
    rig.startGame(c.gameA);
    // Read after startGame, because the tick is timed from the start of play and not from the
    // rig's zero.
    const Millis playStart = rig.now();
    rig.takeTrace();
    rig.forceDraws(c.interval, 100, {Below(80)}); // a draw that alone would start nothing
    const int drawsBefore = rig.draws();

    // Stopping one millisecond short catches a tick that comes early. Taking the trace here also
    // empties it, so the next comparison sees the tick alone.
    rig.advance(c.interval - 1);
    EXPECT_TRUE(Runs(rig.takeTrace(), "TimerGioco").empty());
    rig.advance(1);
    EXPECT_EQ(rig.takeTrace(),
              (std::vector<std::string>{RunAt(playStart + c.interval, "TimerGioco"),
                                        "sound @" + std::to_string(playStart + c.interval) + " " +
                                            c.sound}));
    EXPECT_EQ(rig.notes(), c.field);
    EXPECT_EQ(rig.draws() - drawsBefore, 1);
    EXPECT_EQ(rig.core.TickColumn, c.nextColumn);
}

// The sample number is the column of the next tick: Game A ticks column 3 and moves on to 4, hence
// Note4; Game B ticks column 2 and moves on to 3, hence Note3.
INSTANTIATE_TEST_SUITE_P(
    Games, FirstTickTest,
    ::testing::Values(FirstTickCase{"GameA", true, 495, {"3,1"}, "PlaySound -1 Note4", 4},
                      FirstTickCase{"GameB", false, 475, {"2,1"}, "PlaySound -1 Note3", 3}),
    [](const ::testing::TestParamInfo<FirstTickCase>& info) { return info.param.name; });

struct DrawCase {
    const char* name;
    // A draw equal to this or above it starts a note, provided row 2 of the column is free after
    // the rise.
    int spawnLimit;
    int column;
    Field before;
    GameRig::DrawWanted draw;
    Field after;
    // Draws the tick must consume; a draw that starts nothing still counts.
    int draws;
    Sounds sounds;
};

class DrawTest : public ::testing::TestWithParam<DrawCase> {};

// Game A, so column 2 is the quiet one; the start of a game sets the threshold to 80.
TEST_P(DrawTest, OneTick) {
    const DrawCase& c = GetParam();
    GameRig rig;
    rig.startGame(true);
    ASSERT_EQ(rig.core.QuietColumn, 2);
    ASSERT_EQ(rig.core.SpawnLimit, 80);
    // Set only after the start of the game, which would overwrite it; the same holds for the
    // column and the notes below.
    rig.core.SpawnLimit = c.spawnLimit;
    rig.core.TickColumn = c.column;
    rig.setNotes(c.before);
    rig.takeTrace();
    // The 495 is the wait until the tick that draws, the 100 the range of the draw, 0 to 99. One
    // condition stands for one draw.
    rig.forceDraws(495, 100, {c.draw});
    const int drawsBefore = rig.draws();
    rig.advance(495);
    EXPECT_EQ(rig.notes(), c.after);
    EXPECT_EQ(rig.draws() - drawsBefore, c.draws);
    EXPECT_EQ(rig.takeSounds(), c.sounds);
}

// Only the ticked column moves, so "1,3" stays put while column 3 ticks. In RowTwoBlocksTheStart
// the note rises from 3,1 to 3,2 first and then bars a new one, though the draw allows it. A limit
// of 100 is out of reach for draws up to 99, while a limit of 0 is met even by a draw of 0. The
// melody sounds in the cases where the ticked column gained or moved a note.
INSTANTIATE_TEST_SUITE_P(
    Draws, DrawTest,
    ::testing::Values(
        DrawCase{"DrawAtTheLimitStartsANote",
                 80,
                 3,
                 {"1,3"},
                 Exactly(80),
                 {"1,3", "3,1"},
                 1,
                 {"PlaySound -1 Note4"}},
        DrawCase{"DrawBelowTheLimitStartsNothing", 80, 3, {"1,3"}, Exactly(79), {"1,3"}, 1, {}},
        DrawCase{"QuietColumnDrawsNothingEvenOnAnEmptyField", 80, 2, {}, AtLeast(0), {}, 0, {}},
        DrawCase{"RowTwoBlocksTheStart",
                 80,
                 3,
                 {"3,1"},
                 AtLeast(80),
                 {"3,2"},
                 1,
                 {"PlaySound -1 Note4"}},
        DrawCase{"NoNoteInTheLowerRowsForcesAStart",
                 80,
                 3,
                 {},
                 Below(80),
                 {"3,1"},
                 1,
                 {"PlaySound -1 Note4"}},
        DrawCase{"NoteInAnotherColumnLeavesItToTheDraw", 80, 4, {"1,4"}, Below(80), {"1,4"}, 1, {}},
        DrawCase{"LimitOfAHundredStartsOnlyOnAnEmptyField",
                 100,
                 3,
                 {"1,3"},
                 Exactly(99),
                 {"1,3"},
                 1,
                 {}},
        DrawCase{"LimitOfZeroStartsWheneverRowTwoIsFree",
                 0,
                 3,
                 {"1,3"},
                 Exactly(0),
                 {"1,3", "3,1"},
                 1,
                 {"PlaySound -1 Note4"}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

struct MelodyCase {
    int column;
    // Added to the column of the next tick to give the sample's number.
    int noteBank;
    const char* sample;
};

class MelodyTest : public ::testing::TestWithParam<MelodyCase> {};

// Game B: no quiet column.
TEST_P(MelodyTest, PlaysTheSampleOfTheColumnTheNextTickMoves) {
    const MelodyCase& c = GetParam();
    GameRig rig;
    rig.startGame(false);
    rig.core.TickColumn = c.column;
    rig.core.NoteBank = c.noteBank;
    // One note in row 2 moves to row 3 and makes the melody sound. Being in the lower rows it also
    // prevents a forced start, and the draw below 80 starts nothing, so the field ends with this
    // note alone.
    rig.setNotes({std::to_string(c.column) + ",2"});
    rig.forceDraws(475, 100, {Below(80)});
    rig.takeTrace();
    rig.advance(475);
    EXPECT_EQ(rig.notes(), Field{std::to_string(c.column) + ",3"});
    EXPECT_EQ(rig.takeSounds(), Sounds{std::string("PlaySound -1 ") + c.sample});
}

// Column 2 with bank 12 gives 3 + 12, Note15. After column 4 comes column 1, so bank 24 gives 1 +
// 24, Note25.
INSTANTIATE_TEST_SUITE_P(Columns, MelodyTest,
                         ::testing::Values(MelodyCase{1, 0, "Note2"}, MelodyCase{2, 0, "Note3"},
                                           MelodyCase{3, 0, "Note4"}, MelodyCase{4, 0, "Note1"},
                                           MelodyCase{2, 12, "Note15"},
                                           MelodyCase{4, 24, "Note25"}),
                         [](const ::testing::TestParamInfo<MelodyCase>& info) {
                             // Columns 2 and 4 each appear with two banks, so the name needs both
                             // numbers to be unique, as GoogleTest requires.
                             return "Column" + std::to_string(info.param.column) + "Bank" +
                                    std::to_string(info.param.noteBank);
                         });

TEST(PianistTest, HandsAndMarksFollowTheSixPhases) {
    // Entry 0 is what shows after the first tick. The hands repeat after three ticks, the marks
    // after six; the seventh entry equals the first and so proves the wrap.
    const std::vector<std::set<std::string>> afterTick = {
        {"Im_Tavo1hand1", "Im_Tavo1hand2"},
        {"Im_Tavo1hand1", "Im_Tavo1hand3", "Im_Dessa1z1"},
        {"Im_Tavo1hand2", "Im_Tavo1hand3", "Im_Dessa1z1"},
        {"Im_Tavo1hand1", "Im_Tavo1hand2", "Im_Dessa1z1", "Im_Dessa1z2"},
        {"Im_Tavo1hand1", "Im_Tavo1hand3", "Im_Dessa1z1", "Im_Dessa1z2"},
        {"Im_Tavo1hand2", "Im_Tavo1hand3"},
        {"Im_Tavo1hand1", "Im_Tavo1hand2"},
    };
    GameRig rig;
    rig.startGame(true);
    ASSERT_EQ(rig.core.PianoPhase, 1);
    for (std::size_t tick = 0; tick < afterTick.size(); ++tick) {
        // Draws are left to chance here: the ticks take the columns in turn, so in seven ticks a
        // note rises at most once, far from the top row that would stop play.
        rig.advance(495);
        EXPECT_EQ(Only(rig.lit(), {"Im_Tavo1hand", "Im_Dessa1z"}), afterTick[tick])
            << "tick " << tick + 1;
        // The phase already belongs to the coming tick: 2 after the first, 6 % 6 + 1 = 1 after the
        // sixth, 2 again after the seventh.
        EXPECT_EQ(rig.core.PianoPhase, int(tick + 1) % 6 + 1);
    }
}

struct TopCase {
    const char* name;
    int column;
    Field before;
    bool dogInTheAir;
    Field after;
    // The column of the note at the top, which the stop leaves in SeqStep.
    int seqStep;
};

class TopRowTest : public ::testing::TestWithParam<TopCase> {};

TEST_P(TopRowTest, StopsPlayAndHandsOverToTheWokenBird) {
    const TopCase& c = GetParam();
    GameRig rig;
    rig.startGame(true);
    rig.core.TickColumn = c.column;
    rig.setNotes(c.before);
    // The jump outlasts the 495 ms to the tick, so the stop finds the dog still in the air. The
    // tap comes before takeTrace, which keeps its sounds out of the check below.
    if (c.dogInTheAir) rig.tap(vk::Right);
    rig.forceDraws(495, 100, {Below(80)});
    rig.takeTrace();
    rig.advance(495);

    EXPECT_EQ(rig.notes(), c.after);
    EXPECT_EQ(rig.core.SeqStep, c.seqStep);
    // The whole set is compared, so this also proves that the tick's own timer and the jump's are
    // off.
    EXPECT_EQ(rig.timersOn(),
              (std::set<std::string>{"TimerMissNotePimbo/200", "TimerMissNoteKerno/1"}));
    EXPECT_FALSE(rig.core.ControlsOn);
    EXPECT_EQ(rig.core.PimboMissStep, 1);
    EXPECT_EQ(rig.core.RunState, DogRun::ChooseRoute);
    EXPECT_EQ(rig.core.PianoPhase, 2) << "the pianist plays on the stopping tick too";
    EXPECT_EQ(rig.takeSounds(), Sounds{}) << "no melody on the stopping tick";
    const Field dog = c.dogInTheAir ? Field{"Im_Kerno2up"} : Field{"Im_Kerno2down", "Im_Kerno2Hup"};
    EXPECT_EQ(Dog(rig.lit()), dog) << "the dog stays where the stop found it";
}

// In the second case column 1 rises from row 4 to row 5 beside the note already at 4,5. The note
// at 4,2 keeps the lower rows occupied, so the low draw starts nothing.
INSTANTIATE_TEST_SUITE_P(
    Stops, TopRowTest,
    ::testing::Values(
        // The field's only note leaves rows 1 to 4, so a new one starts all the same.
        TopCase{"OnlyNoteReachesTheTop", 3, {"3,4"}, false, {"3,5", "3,1"}, 3},
        // Two columns at the top, which play cannot reach: the higher-numbered one counts.
        TopCase{"TwoColumnsAtTheTopLeaveTheHigher",
                1,
                {"4,5", "1,4", "4,2"},
                true,
                {"4,5", "1,5", "4,2"},
                4}),
    [](const ::testing::TestParamInfo<TopCase>& info) { return info.param.name; });

struct RedrawCase {
    const char* name;
    bool gameA;
    int score;
    std::vector<std::uint32_t> draws; // each over 0..2; the column is one more
    // Read only when draws are expected; otherwise the test compares with the column held before
    // the fall.
    int quietColumn;
};

class QuietColumnRedrawTest : public ::testing::TestWithParam<RedrawCase> {};

// Play resumes after a fall: the jump to platform 1, then off its end, and 2900 ms later the
// miss is counted and the play screen laid out again.
TEST_P(QuietColumnRedrawTest, AfterAMiss) {
    const RedrawCase& c = GetParam();
    GameRig rig;
    rig.startGame(c.gameA);
    const int quietBefore = rig.core.QuietColumn;
    rig.tap(vk::Left);
    rig.advance(600);
    // Must be set before play resumes, since a score of 0 in Game A means no new draw.
    rig.core.Score = c.score;
    rig.tap(vk::Left);
    const Millis fall = rig.now();
    std::vector<GameRig::DrawWanted> want;
    for (std::uint32_t d : c.draws) want.push_back(Exactly(d));
    rig.forceDraws(2900, 3, want);
    // Stops just before the resumption, so that the count and the trace taken next hold nothing
    // from the fall.
    rig.advance(2899);
    const int drawsBefore = rig.draws();
    rig.takeTrace();

    rig.advance(1);
    const Millis resumed = fall + 2900;
    // The first draw falls on the resuming millisecond itself, so four draws end 3 ms later. The
    // empty case is kept apart because size() - 1 would wrap around.
    const Millis loopEnd = resumed + Millis(c.draws.empty() ? 0 : c.draws.size() - 1);
    EXPECT_EQ(rig.draws() - drawsBefore, int(c.draws.size()));
    EXPECT_EQ(rig.core.QuietColumn, c.draws.empty() ? quietBefore : c.quietColumn);
    EXPECT_EQ(rig.now(), loopEnd) << "each repeated draw waits for the next millisecond";

    rig.advance(600);
    const auto trace = rig.takeTrace();
    const int interval = c.gameA ? 495 : 475;
    ASSERT_FALSE(Runs(trace, "TimerGioco").empty());
    // The note tick counts from the end of the draws: with four draws in Game A it runs 3 + 495 =
    // 498 ms after the resumption.
    EXPECT_EQ(Runs(trace, "TimerGioco").front(), RunAt(loopEnd + interval, "TimerGioco"));
    EXPECT_EQ(Runs(trace, "TimerPimbo").front(), RunAt(resumed + 300, "TimerPimbo"))
        << "the birds' marks were started before the draws";
}

// A draw of 1 means column 2, the one already quiet, and is repeated; a draw of 2 means column 3
// and ends the loop.
INSTANTIATE_TEST_SUITE_P(
    Resumptions, QuietColumnRedrawTest,
    ::testing::Values(RedrawCase{"GameAFirstDrawDiffers", true, 5, {2}, 3},
                      RedrawCase{"GameARepeatsUntilTheDrawDiffers", true, 5, {1, 1, 1, 2}, 3},
                      RedrawCase{"GameAWithoutPointsKeepsTheColumn", true, 0, {}, 2},
                      RedrawCase{"GameBNeverDraws", false, 5, {}, 0}),
    [](const ::testing::TestParamInfo<RedrawCase>& info) { return info.param.name; });

} // namespace
} // namespace kb::test
