// The menu's keys: in the main window only.
#include "label_checks.h"
#include "launcher_steps.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QTest>

#include <string>
#include <vector>

namespace kb {
namespace {

using test::ClickPlay;
using test::Pick;
using test::ProgramTest;

// --- the menu's keys -----------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Qt::Key key;
    std::vector<std::string> requests; // what the key asks of the desktop
    bool showsAbout;
    bool closesTheDevice;
};

// An empty list means the key must ask nothing of the desktop. F4 expects manual.html, the name
// opened when that file is there and Manual.EXE is not.
const KeyCase kMenuKeys[] = {
    {"F1", Qt::Key_F1, {}, true, false},
    {"F2", Qt::Key_F2, {"open readme.txt"}, false, false},
    {"F3", Qt::Key_F3, {"open whatsnew.txt"}, false, false},
    {"F4", Qt::Key_F4, {"open manual.html"}, false, false},
    {"Esc", Qt::Key_Escape, {}, false, true},
};

class MenuKey : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    // The base set-up runs first because Start needs the fixture ready. If the last assertion
    // fails, the test body is skipped, so no key is sent to a window that is not active.
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
        // The first activation brings the launcher up in front; the second keeps the device.
        test::Activate(Form1());
        ASSERT_TRUE(test::Activate(Form1()));
    }
};

TEST_P(MenuKey, ActsWhileTheMainWindowHasTheFocus) {
    const KeyCase& c = GetParam();
    QTest::keyClick(&Form1(), c.key);
    // The whole log is compared, so a key that acted twice would fail too.
    EXPECT_EQ(log, c.requests);
    EXPECT_EQ(About().isVisible(), c.showsAbout);
    EXPECT_EQ(Form1().isVisible(), !c.closesTheDevice);
}

// PLAY hides the launcher, which owns the menu's actions; the keys must go on working from the
// device's window without it.
TEST_P(MenuKey, ActsAlsoAfterPlay) {
    const KeyCase& c = GetParam();
    Pick(Splash(), "(no sound)");
    ClickPlay(Splash());
    ASSERT_TRUE(test::Activate(Form1()));
    QTest::keyClick(&Form1(), c.key);
    EXPECT_EQ(log, c.requests);
    EXPECT_EQ(About().isVisible(), c.showsAbout);
    EXPECT_EQ(Form1().isVisible(), !c.closesTheDevice);
}

// The key goes to the window and then to the sound list, since either may hold the focus. For Esc
// the last check matters: the launcher must not close itself.
TEST_P(MenuKey, DoesNothingInTheLauncher) {
    ASSERT_TRUE(test::Activate(Splash()));
    QTest::keyClick(&Splash(), GetParam().key);
    QTest::keyClick(Splash().CB_Sound, GetParam().key);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(About().isVisible());
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_TRUE(Splash().isVisible());
}

// About is already open here, so F1 can show no change; the row that tells most is Esc, which must
// close neither window.
TEST_P(MenuKey, DoesNothingInTheAboutBox) {
    ASSERT_TRUE(test::Activate(About()));
    QTest::keyClick(&About(), GetParam().key);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_TRUE(About().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKey, ::testing::ValuesIn(kMenuKeys),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kb
