// The launcher's window: its frame, look and place.
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace kb {
namespace {

using test::ProgramTest;

// --- the window ----------------------------------------------------------------------------------

using LauncherWindow = ProgramTest;

TEST_F(LauncherWindow, IsAFixedBlackClosableWindowWithATitleBarAndNoOtherButtons) {
    Start();
    TSplashForm& s = Splash();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("About Kerno - Brevo..."));
    EXPECT_EQ(s.size(), QSize(269, 405));
    // Equal minimum and maximum sizes are what make the window fixed, since neither the user nor a
    // layout can then resize it.
    EXPECT_EQ(s.minimumSize(), QSize(269, 405));
    EXPECT_EQ(s.maximumSize(), QSize(269, 405));
    const Qt::WindowFlags flags = s.windowFlags();
    // The mask strips the hint bits, so the window type is compared alone and the hints are tested
    // one by one below.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    // The desktop may close it (Alt+F4, its window menu), which is Exit. (The toolkit adds the
    // system-menu hint to a closable window's.)
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    for (const Qt::WindowType absent : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                        Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(absent)) << absent;
    EXPECT_TRUE(s.autoFillBackground());
    EXPECT_EQ(s.palette().color(QPalette::Window), QColor(Qt::black));
    // The grab renders the widget itself, so the black is checked as painted and not just as set
    // in the palette. Pixel (268, 404) is the last one of a 269 by 405 window.
    const QImage shot = s.grab().toImage();
    for (const QPoint& free : {QPoint(0, 0), QPoint(268, 404), QPoint(5, 200), QPoint(260, 360)})
        EXPECT_EQ(shot.pixelColor(free), QColor(Qt::black)) << free.x() << "," << free.y();
}

TEST_F(LauncherWindow, IsOnScreenAtOnceWhileTheDeviceWaitsOffScreen) {
    Start();
    EXPECT_TRUE(Splash().isVisible());
    EXPECT_FALSE(About().isVisible());
    EXPECT_EQ(Form1().pos(), QPoint(-400, 0));
}

struct CentreCase {
    const char* name;
    QSize screen;
};

// TEST_P needs the parameter interface beside the fixture, which already brings the gtest base
// class.
class LauncherCentre : public ProgramTest, public ::testing::WithParamInterface<CentreCase> {};

// The window with its frame is centred, the halves truncated as the main window's are.
TEST_P(LauncherCentre, StandsInTheMiddleOfTheScreen) {
    const QSize s = GetParam().screen;
    // The screen size has to be set before Start(), as the launcher's place is checked straight
    // after it.
    screen = s;
    Start();
    const QRect outer = Splash().frameGeometry();
    EXPECT_TRUE(outer.contains(Splash().geometry()));
    // Integer division drops the half towards zero, also below zero. For an outer size of 269 by
    // 405, a 1024 by 768 screen gives (377, 181), and a 200 by 300 one gives (-34, -52), not (-35,
    // -53).
    EXPECT_EQ(outer.topLeft(),
              QPoint((s.width() - outer.width()) / 2, (s.height() - outer.height()) / 2));
    // For a top-level widget pos() includes the frame, unlike geometry().
    EXPECT_EQ(Splash().pos(), outer.topLeft());
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, LauncherCentre,
                         ::testing::Values(CentreCase{"S1024x768", {1024, 768}},
                                           CentreCase{"S1280x1024", {1280, 1024}},
                                           CentreCase{"S800x600", {800, 600}},
                                           CentreCase{"S640x480", {640, 480}},
                                           CentreCase{"SmallerThanTheWindow", {200, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kb
