// The launcher's links, and the menu it owns: its items and where it opens.
#include "app/links.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <string>
#include <vector>

namespace kb {
namespace {

using test::ProgramTest;

using LauncherWindow = ProgramTest;

// --- the links -----------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    // A pointer to member, because the table is built before any launcher exists; the test applies
    // it to the form that Start has made.
    QLabel* TSplashForm::*label;
    std::string opened;
};

class Link : public ProgramTest, public ::testing::WithParamInterface<LinkCase> {};

// The right and middle clicks come first, while the log is still empty, so anything they opened
// would show. The final comparison covers the whole log, so one left click must open the address
// exactly once.
TEST_P(Link, OpensItsAddressOnALeftClickOnly) {
    Start();
    QLabel* label = Splash().*GetParam().label;
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mouseClick(label, Qt::MiddleButton);
    EXPECT_TRUE(log.empty());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(log, std::vector<std::string>{GetParam().opened});
}

INSTANTIATE_TEST_SUITE_P(Links, Link,
                         ::testing::Values(LinkCase{"Email", &TSplashForm::La_Email,
                                                    "open mailto:kerno@orvane.example"},
                                           LinkCase{"Web", &TSplashForm::La_Http,
                                                    "open https://www.orvane.example/kerno"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherWindow, ALinkPressedButReleasedElsewhereOpensNothing) {
    Start();
    QTest::mousePress(Splash().La_Email, Qt::LeftButton);
    // The point is relative to the label, so -5, -5 lies above and to the left of it. The label
    // still receives the release and has to check the position itself.
    QTest::mouseRelease(Splash().La_Email, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(log.empty());
}

// This test reads constants alone and needs no Start.
TEST_F(LauncherWindow, TheAddressesAreOurOwn) {
    EXPECT_TRUE(links::EmailLink.starts_with("mailto:"));
    EXPECT_TRUE(links::EmailLink.ends_with("@orvane.example"));
    EXPECT_TRUE(links::WebLink.starts_with("https://www.orvane.example/"));
}

// --- the menu ------------------------------------------------------------------------------------

struct MenuItemCase {
    // Applied to the live form in the tests, as with the links' labels.
    QAction* TSplashForm::*item;
    const char* name;
    const char* caption; // nullptr for a separator
    QKeySequence shortcut;
};

// A row's place in the table is the item's place in the menu, separators included. PM_8Hiscore has
// a caption but no key, so an empty shortcut does not imply a separator.
const MenuItemCase kMenuItems[] = {
    {&TSplashForm::PM_1About, "PM_1About", "About...", QKeySequence(Qt::Key_F1)},
    {&TSplashForm::PM_2N1, "PM_2N1", nullptr, {}},
    {&TSplashForm::PM_3Readme, "PM_3Readme", "View 'Readme.txt'", QKeySequence(Qt::Key_F2)},
    {&TSplashForm::PM_4Whatsnew, "PM_4Whatsnew", "View 'Whatsnew.txt'", QKeySequence(Qt::Key_F3)},
    {&TSplashForm::PM_5N2, "PM_5N2", nullptr, {}},
    {&TSplashForm::PM_6Instruct, "PM_6Instruct", "Open 'Manual.exe'", QKeySequence(Qt::Key_F4)},
    {&TSplashForm::PM_7N3, "PM_7N3", nullptr, {}},
    {&TSplashForm::PM_8Hiscore, "PM_8Hiscore", "Reset Hiscores", {}},
    {&TSplashForm::PM_9N4, "PM_9N4", nullptr, {}},
    {&TSplashForm::PM_10Exit, "PM_10Exit", "E&xit", QKeySequence(Qt::Key_Escape)},
};

using Menu = ProgramTest;

TEST_F(Menu, HoldsItsItemsInOrderWithTheirCaptionsAndKeys) {
    Start();
    const QList<QAction*> actions = Splash().PM_Menu->actions();
    // Fatal on a mismatch, because the loop indexes actions by the table's length.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(kMenuItems)));
    for (std::size_t i = 0; i < std::size(kMenuItems); ++i) {
        const MenuItemCase& c = kMenuItems[i];
        SCOPED_TRACE(c.name);
        QAction* action = Splash().*c.item;
        ASSERT_NE(action, nullptr);
        // Pointers are compared, so the menu must hold the very action the member names, not
        // another with the same caption.
        EXPECT_EQ(actions[static_cast<qsizetype>(i)], action);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(action->isSeparator(), c.caption == nullptr);
        if (c.caption) {
            EXPECT_EQ(action->text(), QString::fromLatin1(c.caption));
        }
        EXPECT_EQ(action->shortcut(), c.shortcut);
    }
    // The text form is checked as well, since it is what the user reads: Qt writes Key_Escape as
    // "Esc".
    EXPECT_EQ(Splash().PM_1About->shortcut().toString(), QStringLiteral("F1"));
    EXPECT_EQ(Splash().PM_10Exit->shortcut().toString(), QStringLiteral("Esc"));
}

TEST_F(Menu, AboutIsTheDefaultItem) {
    Start();
    EXPECT_EQ(Splash().PM_Menu->defaultAction(), Splash().PM_1About);
}

// A window shortcut works in the window of a widget that holds the action. Adding one of these
// actions to the launcher or the About box would make its key work there too.
TEST_F(Menu, ItsKeysBelongToTheMainWindowOnly) {
    Start();
    for (const MenuItemCase& c : kMenuItems) {
        QAction* action = Splash().*c.item;
        SCOPED_TRACE(c.name);
        // Skips the four separators and PM_8Hiscore, which leaves five actions to check.
        if (c.shortcut.isEmpty()) continue;
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        EXPECT_TRUE(Form1().actions().contains(action));
        EXPECT_FALSE(Splash().actions().contains(action));
        EXPECT_FALSE(About().actions().contains(action));
    }
}

TEST_F(Menu, OpensOnTheRightButtonsReleaseAnywhereOverTheMainWindow) {
    Start();
    Form1().show();
    // The casts give the list one element type. The window and two of its hotspots are tried,
    // because a child widget gets the mouse event first and must not swallow it.
    for (QWidget* over :
         {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(Form1().HotspotNamed("Sh_screen")),
          static_cast<QWidget*>(Form1().HotspotNamed("Puls_Hit"))}) {
        SCOPED_TRACE(over->objectName().toStdString());
        const QPoint at(5, 5);
        // In a press the right button counts among the buttons held; in the release below it is
        // the button that changed, and none is held any more.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(over->mapToGlobal(at)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(over, &press);
        EXPECT_FALSE(Splash().PM_Menu->isVisible());
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(over->mapToGlobal(at)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(over, &release);
        // The menu is visible after sendEvent has returned, so it has to be opened without waiting
        // for a choice; a blocking menu would hang the test here.
        EXPECT_TRUE(Splash().PM_Menu->isVisible());
        // Hidden again so that the next widget starts with the menu closed.
        Splash().PM_Menu->hide();
    }
}

} // namespace
} // namespace kb
