// The main window's keyboard: the toolkit's key events as the game's key-downs and key-ups.
#include "app/virtual_keys.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleHints>
#include <QTest>

#include <string>
#include <vector>

namespace kb {
namespace {

// X11 key codes of the physical keys, as the toolkit passes them on.
constexpr unsigned kLeftCtrl = 37;
// Both CTRL keys arrive as Qt::Key_Control, so only the scan code tells one from the other.
constexpr unsigned kRightCtrl = 105;
constexpr unsigned kLeftArrow = 113;
constexpr unsigned kRightArrow = 114;
// The keypad arrows carry the same Qt key as the plain arrows and differ by scan code and
// Qt::KeypadModifier.
constexpr unsigned kKeypadLeft = 83;
constexpr unsigned kKeypadRight = 85;

// Delivers the event straight to the widget and returns once it is handled, so a test can check
// the result on the next line. It needs no focus, and it goes past the toolkit's shortcut
// handling.
void SendKey(QWidget& to, QEvent::Type type, int key, unsigned scanCode,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
    QCoreApplication::sendEvent(&to, &event);
}

// Most cases send events directly to a window set up by InPlay. Those about losing the keyboard or
// opening a menu need a window that is really active, which ActiveInPlay waits for.
class Keyboard : public test::ProgramTest {
protected:
    // The dog standing on platform 2 in play, ready for any key.
    TForm1& InPlay() {
        TForm1& form1 = Start().Form1();
        GameCore& core = Core();
        // Wipes the display first, so that the one figure drawn below agrees with KernoPos.
        core.Lcd.NascondiTuttoKerno();
        core.KernoPos = 2;
        core.Lcd.MostraKernoGiu(2);
        core.ControlsOn = true;
        core.HammerArmed = true;
        core.InGame = true;
        return form1;
    }
    // In play, on the screen and with the keyboard, as after PLAY.
    TForm1& ActiveInPlay() {
        TForm1& form1 = InPlay();
        P().Device().FirstActivation(); // the launcher has had its turn
        Splash().hide();
        // Until PLAY the device's window waits at x = -400, so it has to be moved onto the screen
        // before it is shown.
        form1.move(0, 0);
        form1.show();
        form1.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form1));
        return form1;
    }
    // The raised picture of the hit button: visible while CTRL is up, hidden while it is held.
    bool HitShown() { return Form1().Core().Segments["Puls_Hit"].Visible(); }
};

TEST_F(Keyboard, DropsThePlatformsOwnRepeatsOfTheGameKeys) {
    struct Case {
        const char* name;
        int key;
        unsigned scanCode;
    };
    for (const Case& c :
         {Case{"CTRL", Qt::Key_Control, kLeftCtrl}, Case{"left", Qt::Key_Left, kLeftArrow},
          Case{"right", Qt::Key_Right, kRightArrow}}) {
        TForm1& form1 = InPlay();
        GameCore& core = Core();
        // No real press comes before this pair. Taken as real, the press would use up ControlsOn
        // or HammerArmed and leave the key marked as held.
        SendKey(form1, QEvent::KeyPress, c.key, c.scanCode, Qt::NoModifier, true);
        SendKey(form1, QEvent::KeyRelease, c.key, c.scanCode, Qt::NoModifier, true);
        EXPECT_TRUE(core.ControlsOn) << c.name;
        EXPECT_TRUE(core.HammerArmed) << c.name;
        EXPECT_TRUE(HitShown()) << c.name;
        EXPECT_FALSE(form1.Keys().Held(*VirtualKeyOfQtKey(c.key))) << c.name;
        // The real press acts.
        SendKey(form1, QEvent::KeyPress, c.key, c.scanCode);
        // CTRL spends the hammer and an arrow takes the controls, so each key is checked by the
        // flag it clears. This also shows that the checks above did not pass merely because the
        // key was dead.
        EXPECT_FALSE(c.key == Qt::Key_Control ? core.HammerArmed : core.ControlsOn) << c.name;
    }
}

TEST_F(Keyboard, ARepeatedReleaseOfCtrlDoesNotReArmTheHammer) {
    TForm1& form1 = InPlay();
    GameCore& core = Core();
    SendKey(form1, QEvent::KeyPress, Qt::Key_Control, kLeftCtrl);
    ASSERT_FALSE(core.HammerArmed);
    // A platform that repeats with release and press pairs, as X11 does.
    SendKey(form1, QEvent::KeyRelease, Qt::Key_Control, kLeftCtrl, Qt::ControlModifier, true);
    SendKey(form1, QEvent::KeyPress, Qt::Key_Control, kLeftCtrl, Qt::ControlModifier, true);
    EXPECT_FALSE(core.HammerArmed);
    EXPECT_FALSE(HitShown());
    // Without the repeat flag this is the user letting go, and only now may the hammer arm and the
    // button rise.
    SendKey(form1, QEvent::KeyRelease, Qt::Key_Control, kLeftCtrl, Qt::ControlModifier);
    EXPECT_TRUE(core.HammerArmed);
    EXPECT_TRUE(HitShown());
}

TEST_F(Keyboard, ReadsTheKeypadArrowsAsTheArrows) {
    struct Case {
        const char* name;
        int key;
        unsigned scanCode;
        bool movedLeft;
    };
    for (const Case& c : {Case{"keypad left", Qt::Key_Left, kKeypadLeft, true},
                          Case{"keypad right", Qt::Key_Right, kKeypadRight, false}}) {
        TForm1& form1 = InPlay();
        GameCore& core = Core();
        // Starts from the opposite direction so that the key itself must set it: for keypad left
        // it begins false and has to become true.
        core.MovedLeft = !c.movedLeft;
        SendKey(form1, QEvent::KeyPress, c.key, c.scanCode, Qt::KeypadModifier);
        EXPECT_FALSE(core.ControlsOn) << c.name;
        EXPECT_EQ(core.MovedLeft, c.movedLeft) << c.name;
        EXPECT_TRUE(core.TimerJump->Enabled()) << c.name;
    }
}

TEST_F(Keyboard, BothCtrlKeysAreOneKeyDownWhileEitherIsHeld) {
    struct Case {
        const char* name;
        unsigned first;
        unsigned second;
        // The scan code let go first; the test works out the remaining one from it.
        unsigned releasedFirst;
    };
    for (const Case& c :
         {Case{"left then right, left up first", kLeftCtrl, kRightCtrl, kLeftCtrl},
          Case{"right then left, left up first", kRightCtrl, kLeftCtrl, kLeftCtrl},
          Case{"left then right, right up first", kLeftCtrl, kRightCtrl, kRightCtrl}}) {
        TForm1& form1 = InPlay();
        GameCore& core = Core();
        SendKey(form1, QEvent::KeyPress, Qt::Key_Control, c.first);
        ASSERT_FALSE(core.HammerArmed) << c.name;
        // A second stroke would need the hammer armed: the landing arms it, the second key
        // must still not strike.
        core.HammerArmed = true;
        SendKey(form1, QEvent::KeyPress, Qt::Key_Control, c.second, Qt::ControlModifier);
        EXPECT_TRUE(core.HammerArmed) << c.name;
        // Disarmed by hand, so that if the first release counted as CTRL going up, the hammer
        // would show it by arming.
        core.HammerArmed = false;
        SendKey(form1, QEvent::KeyRelease, Qt::Key_Control, c.releasedFirst, Qt::ControlModifier);
        EXPECT_FALSE(core.HammerArmed) << c.name;
        EXPECT_FALSE(HitShown()) << c.name;
        // Lets go of the key still down. In "right then left, left up first" 37 was released
        // already and is not the first key, so this sends the first, 105.
        SendKey(form1, QEvent::KeyRelease, Qt::Key_Control,
                c.releasedFirst == c.first ? c.second : c.first);
        EXPECT_TRUE(core.HammerArmed) << c.name;
        EXPECT_TRUE(HitShown()) << c.name;
    }
}

TEST_F(Keyboard, LosingTheKeyboardToAnotherWindowReleasesTheHeldKeys) {
    TForm1& form1 = ActiveInPlay();
    SendKey(form1, QEvent::KeyPress, Qt::Key_Control, kLeftCtrl);
    SendKey(form1, QEvent::KeyPress, Qt::Key_Right, kRightArrow, Qt::ControlModifier);
    ASSERT_FALSE(HitShown());
    ASSERT_TRUE(form1.Keys().RepeatTimer().Enabled());

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Losing the window acts as a full key-up: the button rises and the hammer arms, not just the
    // held marks going away.
    EXPECT_TRUE(HitShown());
    EXPECT_TRUE(form1.Core().HammerArmed);
    EXPECT_FALSE(form1.Keys().Held(vk::Control));
    EXPECT_FALSE(form1.Keys().Held(vk::Right));
    EXPECT_FALSE(form1.Keys().RepeatTimer().Enabled());

    // Back on the device with CTRL still down: it does nothing until pressed again.
    form1.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
    // The loss of the keyboard armed the hammer. Clearing it makes a late release visible: the key
    // no longer counts as held, so its release must not arm again.
    Core().HammerArmed = false;
    SendKey(form1, QEvent::KeyRelease, Qt::Key_Control, kLeftCtrl);
    EXPECT_FALSE(form1.Core().HammerArmed);
}

TEST_F(Keyboard, OpeningTheMenuReleasesTheHeldKeys) {
    TForm1& form1 = ActiveInPlay();
    form1.setFocus();
    SendKey(form1, QEvent::KeyPress, Qt::Key_Right, kRightArrow);
    ASSERT_TRUE(form1.Keys().Held(vk::Right));
    QMenu& menu = *Splash().PM_Menu;
    // popup returns at once, where exec would block until the menu closed; the events it causes
    // are processed on the next line.
    menu.popup(form1.mapToGlobal(QPoint(100, 100)));
    QCoreApplication::processEvents();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_FALSE(form1.Keys().Held(vk::Right));
    EXPECT_FALSE(form1.Keys().RepeatTimer().Enabled());
    menu.close();
}

TEST_F(Keyboard, AMenuKeyStopsAHeldKeysRepeatAndStillActs) {
    struct Case {
        const char* name;
        Qt::Key key;
        const char* request;
    };
    for (const Case& c :
         {Case{"F2", Qt::Key_F2, "open readme.txt"}, Case{"F3", Qt::Key_F3, "open whatsnew.txt"},
          Case{"F4", Qt::Key_F4, "open manual.html"}}) {
        TForm1& form1 = ActiveInPlay();
        // The log is compared whole below, so requests from an earlier case must not remain in it.
        log.clear();
        SendKey(form1, QEvent::KeyPress, Qt::Key_Right, kRightArrow);
        const Timer& repeat = form1.Keys().RepeatTimer();
        ASSERT_TRUE(repeat.Enabled()) << c.name;
        // Through the toolkit's shortcuts, as a real key goes.
        QTest::keyPress(&form1, c.key);
        EXPECT_FALSE(repeat.Enabled()) << c.name;
        // Only the repeat stops: the arrow is still down, and the menu's item still acts.
        EXPECT_TRUE(form1.Keys().Held(vk::Right)) << c.name;
        EXPECT_EQ(log, std::vector<std::string>{c.request}) << c.name;
        QTest::keyRelease(&form1, c.key);
        // The arrow is still held at this point; releasing it lets the next case begin with no key
        // down.
        SendKey(form1, QEvent::KeyRelease, Qt::Key_Right, kRightArrow);
        EXPECT_FALSE(form1.Keys().Held(vk::Right)) << c.name;
    }
}

TEST_F(Keyboard, AHeldArrowRepeatsAtTheUsualDelayThenAtTheDesktopsRate) {
    TForm1& form1 = InPlay();
    // Time here is the scheduler's own and moves only when advanced, so the delay is checked
    // exactly and without waiting.
    Scheduler& timers = P().Timers();
    SendKey(form1, QEvent::KeyPress, Qt::Key_Right, kRightArrow);
    const Timer& repeat = form1.Keys().RepeatTimer();
    ASSERT_TRUE(repeat.Enabled());
    // The toolkit publishes no delay: the usual half second.
    EXPECT_EQ(repeat.Due(), timers.Now() + 500);
    // Runs the first repeat, after which the timer changes from the delay to the interval between
    // repeats.
    timers.AdvanceTo(*repeat.Due());
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    // Whole milliseconds, rounded down: a rate of 30 gives 1000 / 30 = 33. A rate of zero or less
    // counts as 30, which also avoids dividing by zero.
    EXPECT_EQ(repeat.Interval(), 1000 / (rate > 0 ? rate : 30));
    SendKey(form1, QEvent::KeyRelease, Qt::Key_Right, kRightArrow);
    EXPECT_FALSE(repeat.Enabled());
}

} // namespace
} // namespace kb
