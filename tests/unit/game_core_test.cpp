#include "fake_sound_library.h"
#include "game/clock_seeded_draw.h"
#include "game/game_core.h"
#include "memory_store.h"
#include "synthetic_pictures.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <string>

namespace kb {
namespace {

// Members are built in the order of their declaration, and core_ takes references into the ones
// above it. Moving it before bank_, timers_ or wallClock_ would hand it objects not yet
// constructed.
class GameCoreTest : public ::testing::Test {
protected:
    GameCoreTest() : core_(test::SyntheticPictures(), bank_, wallClock_, timers_) {}

    test::FakeSoundLibrary library_;
    SampleBank bank_{library_};
    Scheduler timers_;
    VirtualWallClock wallClock_{&timers_};
    GameCore core_;
    test::MemoryStore store_;
};

// FormCreate is not called here, so the timers and their intervals come from the constructor
// alone.
TEST_F(GameCoreTest, TimersAreCreatedDisabledWithTheirDesignIntervals) {
    const std::pair<const char*, int> expected[] = {
        {"TimerClock", 1},         {"TimerMusicaAvvio", 1}, {"TimerJump", 1},
        {"TimerMissJump", 1},      {"TimerHammer", 150},    {"TimerNoteOut", 350},
        {"TimerGioco", 500},       {"TimerPimbo", 300},     {"TimerMissNotePimbo", 1},
        {"TimerMissNoteKerno", 1}, {"TimerBonus", 1},       {"TimerBlink", 1},
        {"TimerOver", 1700},       {"TimerOver2", 300000}};
    const auto& timers = timers_.Timers();
    // The list is compared by position, so the order of creation counts too. A differing length
    // has to stop the test here, before the loop indexes past `expected`.
    ASSERT_EQ(timers.size(), std::size(expected));
    for (std::size_t i = 0; i < timers.size(); ++i) {
        EXPECT_EQ(timers[i]->Name(), expected[i].first);
        EXPECT_EQ(timers[i]->Interval(), expected[i].second) << expected[i].first;
        EXPECT_FALSE(timers[i]->Enabled()) << expected[i].first;
    }
}

TEST_F(GameCoreTest, FormCreateEndsInTheResetState) {
    // Only the record for Game A is stored; the one for Game B has no entry and must come out as
    // 0.
    store_.Set("HiscoreA", 120);
    core_.FormCreate(store_);
    EXPECT_EQ(core_.GameMode, DeviceMode::AllLit);
    EXPECT_FALSE(core_.InGame);
    EXPECT_FALSE(core_.ControlsOn);
    EXPECT_FALSE(core_.HammerArmed);
    EXPECT_EQ(core_.MissCount, 3);
    EXPECT_EQ(core_.HiScoreA, 120);
    EXPECT_EQ(core_.HiScoreB, 0);
    EXPECT_EQ(core_.DensityTable[20], core_.DensityTable[10]);
    EXPECT_EQ(core_.Segments["Im_Pimbo4u"].Picture(), core_.Segments["Im_Pimbo3u"].Picture());
    EXPECT_TRUE(core_.Segments["Im_Bimo2"].Visible());
    EXPECT_FALSE(core_.Segments["Im_TimePM"].Visible());
    // Nothing has started: before the first game the step counters are all 0.
    EXPECT_EQ(timers_.NextDue(), std::nullopt);
    EXPECT_EQ(core_.KernoPos + core_.TickColumn + core_.Stage + core_.SeqStep, 0);
}

TEST_F(GameCoreTest, BloccaTimersStopsEveryTimerButTheClock) {
    // Every timer is switched on first, so one that BloccaTimers missed would show, and so would a
    // stopped TimerClock.
    for (const auto& t : timers_.Timers()) t->SetEnabled(true);
    // 475 differs from the design interval of 500, so a stop that reset the interval would be
    // noticed.
    core_.TimerGioco->SetInterval(475);
    core_.BloccaTimers();
    for (const auto& t : timers_.Timers())
        EXPECT_EQ(t->Enabled(), t->Name() == "TimerClock") << t->Name();
    EXPECT_EQ(core_.TimerGioco->Interval(), 475); // intervals are kept
}

TEST_F(GameCoreTest, TheLastSceneStepEndsTheIntro) {
    core_.FormCreate(store_);
    // Switched on by hand, so that the change at step 6 can only come from MostraScenetta.
    core_.TimerMusicaAvvio->SetEnabled(true);
    core_.MostraScenetta(5);
    EXPECT_TRUE(core_.TimerMusicaAvvio->Enabled());
    core_.MostraScenetta(6);
    EXPECT_FALSE(core_.TimerMusicaAvvio->Enabled());
}

// The virtual clock stands still between calls, so two draws on the same reading are equal: 37 at
// 1000 ms. One millisecond later the seed is another, and the draw over 100 gives 41.
TEST_F(GameCoreTest, RandomDrawsFromTheUtcTimeOfDay) {
    wallClock_.Set({0, 0, 1, 0}); // 1000 ms into the day
    EXPECT_EQ(core_.Random(100), 37u);
    EXPECT_EQ(core_.Random(100), 37u);
    wallClock_.AwaitNextMillisecond();
    EXPECT_EQ(core_.Random(100), ClockSeededDraw(1001, 100));
}

} // namespace
} // namespace kb
