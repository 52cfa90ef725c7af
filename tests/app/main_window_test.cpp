#include "memory_store.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>

namespace kb {
namespace {

class MainWindow : public test::ProgramTest {};

void Send(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
          Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

TEST_F(MainWindow, IsTheFramelessShapedDeviceOffTheScreen) {
    TForm1& form1 = Start().Form1();
    EXPECT_EQ(form1.windowTitle(), QStringLiteral("Kerno (Brevo) Simulator"));
    EXPECT_EQ(form1.size(), QSize(329, 580));
    EXPECT_EQ(form1.pos(), QPoint(-400, 0));
    EXPECT_TRUE(form1.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRegion& outline = form1.Outline();
    for (const QPoint& inside : {QPoint(136, 0), QPoint(194, 0), QPoint(1, 60), QPoint(20, 330)})
        EXPECT_TRUE(outline.contains(inside)) << inside.x() << "," << inside.y();
    for (const QPoint& outside : {QPoint(0, 0), QPoint(135, 0), QPoint(195, 0), QPoint(0, 60),
                                  QPoint(17, 330), QPoint(16, 579)})
        EXPECT_FALSE(outline.contains(outside)) << outside.x() << "," << outside.y();
    // Outside the outline the window's picture is transparent.
    const QImage shot = form1.Shot();
    EXPECT_EQ(qAlpha(shot.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(shot.pixel(165, 300)), 255);
}

TEST_F(MainWindow, WithoutAnOutlineTheWindowStaysRectangular) {
    test::FakeSoundLibrary sound;
    VirtualWallClock clock;
    test::MemoryStore store;
    Device device([](std::string_view) { return PicturePtr(); }, sound, clock, store);
    TForm1 form1(device, std::nullopt);
    EXPECT_EQ(form1.Outline(), QRegion(form1.rect()));
    EXPECT_EQ(qAlpha(form1.Shot().pixel(0, 0)), 255);
    form1.ComeOnScreen({347, 94});
    EXPECT_TRUE(form1.mask().isEmpty());
}

// Wherever the desktop puts the window before PLAY, none of it shows and no input lands on it;
// PLAY gives it its outline and paints the device.
TEST_F(MainWindow, ShowsNothingUntilPlay) {
    TForm1& form1 = Start().Form1();
    EXPECT_FALSE(form1.mask().intersects(form1.rect()));
    EXPECT_EQ(qAlpha(form1.grab().toImage().pixel(165, 300)), 0);
    form1.ComeOnScreen({347, 94});
    EXPECT_EQ(form1.pos(), QPoint(347, 94));
    EXPECT_EQ(form1.mask(), form1.Outline());
    EXPECT_EQ(form1.grab().toImage().pixel(165, 300), form1.Shot().pixel(165, 300));
}

TEST_F(MainWindow, OnlyTheFirstActivationShowsTheLauncher) {
    TForm1& form1 = Start().Form1();
    QWidget& splash = Splash();
    splash.hide();
    form1.FormActivate();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(form1.Core().SplashPending);
    splash.hide();
    form1.FormActivate();
    EXPECT_FALSE(splash.isVisible());
}

// On Wayland the window is first shown, and so first activated, by PLAY: that activation does
// not bring back the launcher PLAY has hidden.
TEST_F(MainWindow, AFirstActivationAfterPlayLeavesTheLauncherHidden) {
    TForm1& form1 = Start().Form1();
    QWidget& splash = Splash();
    form1.ComeOnScreen({347, 94});
    splash.hide();
    form1.FormActivate();
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(form1.Core().SplashPending);
}

TEST_F(MainWindow, DraggingMovesTheWindowOnlyWithTheLeftButton) {
    struct Case {
        const char* name;
        const char* control; // "" = the device picture itself
        Qt::MouseButton pressed;
        Qt::MouseButtons held;
        QPoint expected;
    };
    const Case cases[] = {
        {"left on the picture", "", Qt::LeftButton, Qt::LeftButton, {-390, -15}},
        {"left on the screen area", "Sh_screen", Qt::LeftButton, Qt::LeftButton, {-390, -15}},
        {"right button", "", Qt::RightButton, Qt::RightButton, {-400, 0}},
        {"middle button", "Sh_screen", Qt::MiddleButton, Qt::MiddleButton, {-400, 0}},
        {"no button", "", Qt::LeftButton, Qt::NoButton, {-400, 0}},
        {"left with others", "", Qt::LeftButton, Qt::LeftButton | Qt::RightButton, {-390, -15}},
        {"a button hotspot", "Puls_GameA", Qt::LeftButton, Qt::LeftButton, {-400, 0}},
    };
    for (const Case& c : cases) {
        TForm1& form1 = Start().Form1();
        QWidget* target =
            *c.control ? static_cast<QWidget*>(form1.HotspotNamed(c.control)) : &form1;
        Send(target, QEvent::MouseButtonPress, {40, 60}, c.pressed, c.pressed);
        Send(target, QEvent::MouseMove, {50, 45}, Qt::NoButton, c.held);
        EXPECT_EQ(form1.pos(), c.expected) << c.name;
        if (std::string_view(c.control) != "Puls_GameA") {
            EXPECT_EQ(form1.Core().DragX, 40) << c.name;
            EXPECT_EQ(form1.Core().DragY, 60) << c.name;
        }
    }
}

// The toolkit sends every press and release to the control that took the first press while a
// button is held: a right click while GAME A is held reaches GAME A, which ignores it.
TEST_F(MainWindow, ARightClickWhileGameAIsHeldOpensNoMenu) {
    TForm1& form1 = Start().Form1();
    form1.show();
    QWidget* gameA = form1.HotspotNamed("Puls_GameA");
    const QPoint at(9, 5);
    Send(gameA, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    Send(gameA, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    Send(gameA, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::LeftButton);
    EXPECT_FALSE(Splash().PM_Menu->isVisible());
    EXPECT_FALSE(form1.Core().Segments["Puls_GameA"].Visible());
    EXPECT_FALSE(form1.Core().InGame);
    Send(gameA, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(Splash().PM_Menu->isVisible());
    EXPECT_TRUE(form1.Core().InGame);
    EXPECT_EQ(form1.Core().GameMode, DeviceMode::GameA);
}

TEST_F(MainWindow, ClosingReleasesTheSoundBankEvenWhenItWasNeverOpened) {
    Start().Form1().close();
    ASSERT_EQ(soundCalls.size(), 39u);
    for (std::size_t i = 0; i < 38; ++i) EXPECT_EQ(soundCalls[i], "Sample_Free 0");
    EXPECT_EQ(soundCalls.back(), "Close");
}

TEST_F(MainWindow, ShowsTheResetStateLitAndRepaintsOnlyWhatChanges) {
    TForm1& form1 = Start().Form1();
    GameCore& core = Core();
    EXPECT_EQ(core.GameMode, DeviceMode::AllLit);
    const QImage lit = form1.Shot();
    core.Segments["Im_Albero"].Hide();
    form1.Settle();
    const QImage dark = form1.Shot();
    // The branch's box changed; a pixel far from it did not.
    EXPECT_NE(lit.copy(74, 146, 181, 40), dark.copy(74, 146, 181, 40));
    EXPECT_EQ(lit.pixel(165, 500), dark.pixel(165, 500));
    // The screen area is black where nothing is lit.
    EXPECT_EQ(qRed(dark.pixel(100, 150)) + qGreen(dark.pixel(100, 150)), 0);
}

// The simulator's window: no one sees it, so PLAY and the changes after it paint nothing, and a
// shot still shows each change.
TEST_F(MainWindow, LeftUnpaintedItPaintsNothingYetItsShotFollowsTheDevice) {
    TForm1& form1 = Start().Form1();
    form1.LeaveUnpainted();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    form1.installEventFilter(&counter);
    form1.ComeOnScreen({347, 94});
    QCoreApplication::processEvents();
    const QImage lit = form1.Shot();
    Core().Segments["Im_Albero"].Hide();
    form1.Settle();
    QCoreApplication::processEvents();
    const QImage dark = form1.Shot();
    EXPECT_EQ(counter.paints, 0);
    EXPECT_TRUE(form1.OnScreen());
    EXPECT_NE(lit.copy(74, 146, 181, 40), dark.copy(74, 146, 181, 40));
    EXPECT_EQ(lit.pixel(165, 500), dark.pixel(165, 500));
}

} // namespace
} // namespace kb
