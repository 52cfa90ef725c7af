// The program with the keyboard alone: the launcher's list and PLAY, its links, then the
// device's front panel and its menu.
#include "app/links.h"
#include "label_checks.h"
#include "launcher_steps.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace kb {
namespace {

using test::ProgramTest;

// A key as the user types it: to whatever has the keyboard.
void Type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key, modifiers);
}

class LauncherKeyboard : public ProgramTest {
protected:
    TSplashForm& Opened() {
        Start();
        test::Activate(Form1()); // the first activation brings the launcher up in front
        EXPECT_TRUE(test::Activate(Splash()));
        return Splash();
    }
};

TEST_F(LauncherKeyboard, TheListHasTheKeyboardAndEnterOrSpacePressesPlay) {
    struct Case {
        const char* name;
        Qt::Key press;
    };
    for (const Case& c : {Case{"Enter", Qt::Key_Return}, Case{"keypad Enter", Qt::Key_Enter},
                          Case{"Space", Qt::Key_Space}}) {
        TSplashForm& s = Opened();
        EXPECT_EQ(QApplication::focusWidget(), s.CB_Sound) << c.name;
        // Nothing chosen yet: there is no PLAY to press, and the list stays shut.
        Type(c.press);
        EXPECT_TRUE(s.isVisible()) << c.name;
        EXPECT_FALSE(s.Puls_Play->isEnabled()) << c.name;
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) Type(key);
        EXPECT_EQ(s.CB_Sound->currentText(), QStringLiteral("DirectSound")) << c.name;
        EXPECT_TRUE(s.Puls_Play->isEnabled()) << c.name;
        Type(c.press);
        EXPECT_FALSE(s.isVisible()) << c.name;
        EXPECT_TRUE(Form1().OnScreen()) << c.name;
        EXPECT_EQ(Stored(setting::SoundMode), setting::SoundModeDirectSound) << c.name;
        TearDown();
        SetUp();
    }
}

// On Wayland the pop-up closes on the key's shortcut override, and the key itself then reaches
// the list: it was the pop-up's.
TEST_F(LauncherKeyboard, TheEnterThatClosesTheListsPopUpDoesNotPressPlay) {
    TSplashForm& s = Opened();
    s.CB_Sound->showPopup();
    QAbstractItemView& view = *s.CB_Sound->view();
    view.setCurrentIndex(view.model()->index(2, 0));
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Return, Qt::NoModifier);
    override.setTimestamp(1234);
    QCoreApplication::sendEvent(&view, &override);
    EXPECT_EQ(s.CB_Sound->currentText(), QStringLiteral("(no sound)"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    press.setTimestamp(1234);
    QCoreApplication::sendEvent(s.CB_Sound, &press);
    EXPECT_TRUE(s.isVisible());
    // The next Enter is the user's own.
    Type(Qt::Key_Return);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(LauncherKeyboard, TabGoesThroughTheLinksWhereEnterOrSpaceOpensThem) {
    TSplashForm& s = Opened();
    const QColor aqua = s.La_Http->palette().color(QPalette::WindowText);
    Type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.La_Http);
    // The link with the keyboard shows it.
    EXPECT_EQ(s.La_Http->palette().color(QPalette::WindowText), QColor(Qt::white));
    Type(Qt::Key_Return);
    Type(Qt::Key_Tab);
    EXPECT_EQ(s.La_Http->palette().color(QPalette::WindowText), aqua);
    EXPECT_EQ(QApplication::focusWidget(), s.La_Email);
    Type(Qt::Key_Space);
    EXPECT_EQ(log, (std::vector<std::string>{"open " + std::string(links::WebLink),
                                             "open " + std::string(links::EmailLink)}));
    Type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.CB_Sound);
    Type(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), s.La_Email);
    // Neither link pressed PLAY, nor did the tabbing.
    EXPECT_TRUE(s.isVisible());
}

TEST_F(LauncherKeyboard, OnceThereIsAChoiceTabReachesPlayWhereEnterPlays) {
    TSplashForm& s = Opened();
    Type(Qt::Key_Down);
    ASSERT_TRUE(s.Puls_Play->isEnabled());
    Type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.Puls_Play);
    Type(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), s.La_Http);
    Type(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), s.Puls_Play);
    Type(Qt::Key_Return);
    EXPECT_FALSE(s.isVisible());
    EXPECT_TRUE(Form1().OnScreen());
}

TEST_F(LauncherKeyboard, AMouseUserSeesTheLauncherAsBefore) {
    TSplashForm& s = Opened();
    ASSERT_EQ(QApplication::focusWidget(), s.CB_Sound);
    const QImage withTheKeyboard = s.grab().toImage();
    s.CB_Sound->clearFocus();
    EXPECT_EQ(s.grab().toImage(), withTheKeyboard);
    // A click on a link gives it no keyboard, and so no other colour.
    QTest::mouseClick(s.La_Http, Qt::LeftButton);
    EXPECT_NE(QApplication::focusWidget(), s.La_Http);
    EXPECT_EQ(s.grab().toImage(), withTheKeyboard);
}

// --- the device's keys ---------------------------------------------------------------------------

void SendKey(QWidget& to, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent event(type, key, Qt::NoModifier, 0, 0, 0, QString(), autoRepeat);
    QCoreApplication::sendEvent(&to, &event);
}

class DeviceKeyboard : public ProgramTest {
protected:
    // After PLAY, the device on screen with the keyboard.
    TForm1& Played() {
        Start();
        test::Pick(Splash(), "(no sound)");
        test::ClickPlay(Splash());
        EXPECT_TRUE(test::Activate(Form1()));
        return Form1();
    }
    bool Shown(const char* name) { return Form1().Core().Segments[name].Visible(); }
};

TEST_F(DeviceKeyboard, TheFrontPanelsKeysPressWhileHeldAndReleaseOnRelease) {
    struct Case {
        const char* name;
        Qt::Key key;
        const char* button; // its raised picture, hidden while held
        DeviceMode mode;    // after the release
        bool inGame;
    };
    for (const Case& c : {Case{"A", Qt::Key_A, "Puls_GameA", DeviceMode::GameA, true},
                          Case{"B", Qt::Key_B, "Puls_GameB", DeviceMode::GameB, true},
                          Case{"T", Qt::Key_T, "Puls_Time", DeviceMode::Clock, false}}) {
        TForm1& form1 = Played();
        QTest::keyPress(&form1, c.key);
        EXPECT_FALSE(Shown(c.button)) << c.name;
        EXPECT_FALSE(form1.Core().InGame) << c.name;
        // The platform's repeats, as X11 makes them (a release and a press), change nothing.
        SendKey(form1, QEvent::KeyRelease, c.key, true);
        SendKey(form1, QEvent::KeyPress, c.key, true);
        EXPECT_FALSE(Shown(c.button)) << c.name;
        EXPECT_FALSE(form1.Core().InGame) << c.name;
        QTest::keyRelease(&form1, c.key);
        EXPECT_TRUE(Shown(c.button)) << c.name;
        EXPECT_EQ(form1.Core().GameMode, c.mode) << c.name;
        EXPECT_EQ(form1.Core().InGame, c.inGame) << c.name;
        TearDown();
        SetUp();
    }
}

TEST_F(DeviceKeyboard, RStopsAGameAndLightsEverySegmentAtItsRelease) {
    TForm1& form1 = Played();
    QTest::keyClick(&form1, Qt::Key_A);
    ASSERT_TRUE(form1.Core().InGame);
    QTest::keyPress(&form1, Qt::Key_R);
    EXPECT_FALSE(form1.Core().InGame);
    QTest::keyRelease(&form1, Qt::Key_R);
    EXPECT_EQ(form1.Core().GameMode, DeviceMode::AllLit);
    EXPECT_TRUE(Shown("Im_GameA"));
    EXPECT_TRUE(Shown("Im_GameB"));
}

TEST_F(DeviceKeyboard, TheMenuKeyAndShiftF10OpenTheMenuAtTheDevicesCentre) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool holdingGameA; // GAME A's key held meanwhile
        bool opens;
    };
    for (const Case& c :
         {Case{"menu key", Qt::Key_Menu, Qt::NoModifier, false, true},
          Case{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, false, true},
          Case{"F10 alone", Qt::Key_F10, Qt::NoModifier, false, false},
          Case{"while GAME A is held", Qt::Key_Menu, Qt::NoModifier, true, false}}) {
        TForm1& form1 = Played();
        if (c.holdingGameA) QTest::keyPress(&form1, Qt::Key_A);
        QTest::keyClick(&form1, c.key, c.modifiers);
        QMenu& menu = *Splash().PM_Menu;
        EXPECT_EQ(menu.isVisible(), c.opens) << c.name;
        if (c.opens) {
            EXPECT_EQ(menu.pos(), form1.mapToGlobal(form1.rect().center())) << c.name;
        }
        menu.close();
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace kb
