// What the menu's items do.
#include "label_checks.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace kb {
namespace {

using test::CountOf;
using test::ProgramTest;

using Menu = ProgramTest;

struct ShellItemCase {
    const char* name;
    QAction* TSplashForm::*item;
    std::string opened;
};

class MenuShellItem : public ProgramTest, public ::testing::WithParamInterface<ShellItemCase> {};

TEST_P(MenuShellItem, OpensItsFileInTheCurrentFolder) {
    Start();
    (Splash().*GetParam().item)->trigger();
    EXPECT_EQ(log, std::vector<std::string>{GetParam().opened});
}

INSTANTIATE_TEST_SUITE_P(
    Files, MenuShellItem,
    ::testing::Values(ShellItemCase{"Readme", &TSplashForm::PM_3Readme, "open readme.txt"},
                      ShellItemCase{"Whatsnew", &TSplashForm::PM_4Whatsnew, "open whatsnew.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ManualCase {
    const char* name;
    std::vector<const char*> files; // in the current folder
    std::string said;
};

class MenuManual : public ProgramTest, public ::testing::WithParamInterface<ManualCase> {};

// Manual.EXE when there is one, else the player's manual that comes with the program, else a
// message that says which folder holds neither.
TEST_P(MenuManual, OpensTheManualThereIsOrSaysThereIsNone) {
    std::filesystem::remove("manual.html");
    for (const char* file : GetParam().files) std::ofstream(file) << "manual";
    Start();
    Splash().PM_6Instruct->trigger();
    std::string said = GetParam().said;
    if (said.starts_with("message"))
        said += QDir::toNativeSeparators(QDir::currentPath()).toStdString() + ".";
    EXPECT_EQ(log, std::vector<std::string>{said});
}

INSTANTIATE_TEST_SUITE_P(
    Files, MenuManual,
    ::testing::Values(
        ManualCase{"Both", {"Manual.EXE", "manual.html"}, "open Manual.EXE"},
        ManualCase{"OnlyTheProgramsManual", {"manual.html"}, "open manual.html"},
        ManualCase{"OnlyManualExe", {"Manual.EXE"}, "open Manual.EXE"},
        ManualCase{"Neither",
                   {},
                   "message No manual was found: neither Manual.EXE nor manual.html is in "},
        // Names differ in case on this system: a manual.exe is no Manual.EXE.
        ManualCase{"ManualInAnotherCase",
                   {"manual.exe", "MANUAL.HTML"},
                   "message No manual was found: neither Manual.EXE nor manual.html is in "}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResetCase {
    const char* name;
    std::optional<int> storedA;
    std::optional<int> storedB;
    int heldA;
    int heldB;
};

class ResetHiscores : public ProgramTest, public ::testing::WithParamInterface<ResetCase> {};

TEST_P(ResetHiscores, ZeroesBothScoresHeldAndStoredThenBeeps) {
    const ResetCase& c = GetParam();
    if (c.storedA) Store(setting::HiScoreAWrite, *c.storedA);
    if (c.storedB) Store(setting::HiScoreBWrite, *c.storedB);
    Start();
    GameCore& core = Core();
    core.HiScoreA = c.heldA;
    core.HiScoreB = c.heldB;
    core.Segments.TakeChanges();

    Splash().PM_8Hiscore->trigger();

    EXPECT_EQ(core.HiScoreA, 0);
    EXPECT_EQ(core.HiScoreB, 0);
    for (const auto name : {setting::HiScoreAWrite, setting::HiScoreARead, setting::HiScoreBWrite,
                            setting::HiScoreBRead})
        EXPECT_EQ(Stored(name), 0) << name;
    EXPECT_EQ(Stored(setting::SoundMode), kAbsent);
    EXPECT_EQ(log, std::vector<std::string>{"beep"});
    // The screen is left as it was.
    EXPECT_TRUE(core.Segments.TakeChanges().empty());
}

INSTANTIATE_TEST_SUITE_P(Scores, ResetHiscores,
                         ::testing::Values(ResetCase{"NothingStored", std::nullopt, std::nullopt,
                                                     120, 340},
                                           ResetCase{"BothStored", 900, 450, 900, 450},
                                           ResetCase{"OnlyBStored", std::nullopt, 75, 0, 75}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, ExitClosesTheMainWindowAndReleasesTheSound) {
    Start();
    bool closed = false;
    Form1().onClosed = [&closed] { closed = true; };
    Form1().show();
    Splash().PM_10Exit->trigger();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Form1().isVisible());
    EXPECT_EQ(CountOf(soundCalls, "Close"), 1);
}

// The launcher has no close button, but a window manager may draw one: a close through the
// window system ends the program as Exit does, once, whether or not the device's window is
// shown yet (on Wayland PLAY shows it first).
class LauncherClosed : public ProgramTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LauncherClosed, IsExit) {
    Start();
    int closed = 0;
    Form1().onClosed = [&closed] { ++closed; };
    if (GetParam()) Form1().show();
    ASSERT_NE(Splash().windowHandle(), nullptr);
    Splash().windowHandle()->close();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(Form1().Closed());
    EXPECT_FALSE(Form1().isVisible());
    EXPECT_EQ(CountOf(soundCalls, "Close"), 1);
    // A second close, with the run ending already, closes nothing more.
    Splash().show();
    Splash().windowHandle()->close();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(CountOf(soundCalls, "Close"), 1);
}

INSTANTIATE_TEST_SUITE_P(Device, LauncherClosed, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "DeviceShown" : "DeviceNotShownYet");
});

TEST_F(Menu, AboutShowsOneBoxAtTheCornerWithoutBlockingTheDevice) {
    Start();
    // The first activation brings the launcher up in front; the second keeps the device.
    test::Activate(Form1());
    ASSERT_TRUE(test::Activate(Form1()));
    for (int i = 0; i < 2; ++i) {
        Splash().PM_1About->trigger();
        QCoreApplication::processEvents();
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += qobject_cast<TAboutForm*>(w) && w->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(About().isVisible());
        EXPECT_EQ(About().pos(), QPoint(0, 0));
        EXPECT_EQ(QApplication::activeWindow(), &About());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Another window in front, as when the user goes back to the device.
        ASSERT_TRUE(test::Activate(Form1()));
    }
}

TEST_F(Menu, AboutAgainAfterClosingTheBoxShowsItAgain) {
    Start();
    Splash().PM_1About->trigger();
    TAboutForm* box = &About();
    About().close();
    EXPECT_FALSE(About().isVisible());
    Splash().PM_1About->trigger();
    EXPECT_EQ(&About(), box);
    EXPECT_TRUE(About().isVisible());
}

} // namespace
} // namespace kb
