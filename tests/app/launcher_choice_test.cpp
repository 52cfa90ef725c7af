// The sound choice the launcher finds stored, and PLAY's wait for one.
#include "launcher_steps.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>

namespace kb {
namespace {

using test::ClickPlay;
using test::CountOf;
using test::Pick;
using test::ProgramTest;

using LauncherWindow = ProgramTest;

// --- the stored choice ---------------------------------------------------------------------------

struct StoredModeCase {
    const char* name;
    // Empty means that nothing was ever stored, which is a different case from a stored -1
    // although the launcher shows both alike.
    std::optional<int> stored;
    const char* shown;
    // The entry's place in the list, or -1 where none is selected.
    int index;
    bool playEnabled;
};

// ProgramTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class StoredSoundMode : public ProgramTest, public ::testing::WithParamInterface<StoredModeCase> {};

TEST_P(StoredSoundMode, SelectsItsEntryAndEnablesPlayOnlyWithOne) {
    const StoredModeCase& c = GetParam();
    // Must come before Start, since the launcher takes up the stored choice while starting.
    if (c.stored) Store(setting::SoundMode, *c.stored);
    Start();
    EXPECT_EQ(Splash().CB_Sound->currentText(), QString::fromLatin1(c.shown));
    EXPECT_EQ(Splash().CB_Sound->currentIndex(), c.index);
    EXPECT_EQ(Splash().Puls_Play->isEnabled(), c.playEnabled);
    // Reading the choice stores nothing.
    EXPECT_EQ(Stored(setting::SoundMode), c.stored.value_or(ProgramTest::kAbsent));
}

// The list has entries 0 to 2, so 3 is the first value past its end and -2 lies below the -1 that
// asks again. Values outside the list select nothing and leave PLAY disabled. The names become
// part of the test names, so they hold letters only.
INSTANTIATE_TEST_SUITE_P(Modes, StoredSoundMode,
                         ::testing::Values(StoredModeCase{"FirstRun", std::nullopt, "", -1, false},
                                           StoredModeCase{"WindowsMM", 0, "Windows MM", 0, true},
                                           StoredModeCase{"DirectSound", 1, "DirectSound", 1, true},
                                           StoredModeCase{"NoSound", 2, "(no sound)", 2, true},
                                           StoredModeCase{"AskAgain", -1, "", -1, false},
                                           StoredModeCase{"JustPastTheList", 3, "", -1, false},
                                           StoredModeCase{"Seven", 7, "", -1, false},
                                           StoredModeCase{"BelowAskAgain", -2, "", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherWindow, OnTheFirstRunPlayWaitsForAPick) {
    Start();
    ClickPlay(Splash());
    EXPECT_EQ(Stored(setting::SoundMode), kAbsent);
    EXPECT_TRUE(Splash().isVisible());
    // The device's window is still parked to the left of the screen, so the game has not been
    // brought up.
    EXPECT_EQ(Form1().pos(), QPoint(-400, 0));

    // The first entry, reached from the keyboard as the user would.
    QTest::keyClick(Splash().CB_Sound, Qt::Key_Down);
    EXPECT_EQ(Splash().CB_Sound->currentText(), QStringLiteral("Windows MM"));
    EXPECT_TRUE(Splash().Puls_Play->isEnabled());
    ClickPlay(Splash());
    EXPECT_EQ(Stored(setting::SoundMode), 0);
    EXPECT_FALSE(Splash().isVisible());
}

TEST_F(LauncherWindow, AStoredChoicePlaysWithoutTouchingTheList) {
    Store(setting::SoundMode, 1);
    Start();
    ClickPlay(Splash());
    EXPECT_EQ(Stored(setting::SoundMode), 1);
    // Stored mode 1 reaches the sound library as output 2, and the output is set once only.
    EXPECT_EQ(CountOf(soundCalls, "SetOutput 2"), 1);
    EXPECT_FALSE(Splash().isVisible());
}

TEST_F(LauncherWindow, APickNeverDisablesPlay) {
    Store(setting::SoundMode, 2);
    Start();
    // PLAY was enabled by the stored 2; emptying the selection and running the change handler must
    // leave it so.
    Splash().CB_Sound->setCurrentIndex(-1);
    Splash().CB_SoundChange();
    EXPECT_TRUE(Splash().Puls_Play->isEnabled());
    Pick(Splash(), "(no sound)");
    EXPECT_TRUE(Splash().Puls_Play->isEnabled());
}

TEST_F(LauncherWindow, PlayWithNothingShownStartsNothing) {
    Start();
    // A disabled button emits no click, so the handler is called directly to reach its own check
    // for a choice.
    Splash().Puls_PlayClick();
    EXPECT_EQ(Stored(setting::SoundMode), kAbsent);
    EXPECT_TRUE(soundCalls.empty());
    EXPECT_TRUE(Splash().isVisible());
    EXPECT_EQ(Form1().pos(), QPoint(-400, 0));
}

} // namespace
} // namespace kb
