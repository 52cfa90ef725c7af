/*
 * Checks the launcher window from start-up to exit: its looks, the entry a stored sound mode
 * selects, what PLAY does, and how the links, the menu and the menu's keys behave. A test first
 * stores the settings that Start is to find, then calls Start, drives the widgets and reads the
 * effects back. Those effects are the stored settings, the state of the windows, and two recorded
 * lists: log for requests to the desktop and soundCalls for the sound library. Pick and ClickPlay
 * are the shared steps, in that order, since PLAY needs a selected entry.
 */
#include "app/links.h"
#include "label_checks.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <optional>
#include <string>
#include <vector>

namespace kb {
namespace {

using test::CountOf;
using test::LabelCase;
using test::ProgramTest;

// Compared as a whole with the log entry in PlaySoundFolder, so the spelling has to match the
// program's message letter for letter.
const std::string kBrokenMessage =
    "message Sound folder unproperly installed. Read instructions then reinstall.";

// The user picks an entry of the sound list.
void Pick(TSplashForm& splash, const char* entry) {
    // findText gives -1 when no entry has exactly this text, case included.
    const int index = splash.CB_Sound->findText(QString::fromLatin1(entry), Qt::MatchExactly);
    // A failure here returns from Pick only; the calling test runs on, and its later expectations
    // may then fail as well.
    ASSERT_GE(index, 0) << entry;
    splash.CB_Sound->setCurrentIndex(index);
    // setCurrentIndex does not raise activated, which Qt keeps for choices made by the user, so it
    // is emitted by hand. Without it a handler tied to the user's pick would not run.
    emit splash.CB_Sound->activated(index);
}

// The click goes through the button, so a disabled PLAY ignores it. Tests that want the handler
// regardless call Puls_PlayClick.
void ClickPlay(TSplashForm& splash) {
    QTest::mouseClick(splash.Puls_Play, Qt::LeftButton);
}

// --- the window ----------------------------------------------------------------------------------

using LauncherWindow = ProgramTest;

TEST_F(LauncherWindow, IsAFixedBlackWindowWithATitleBarAndNoButtons) {
    Start();
    TSplashForm& s = Splash();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("About Kerno - Brevo..."));
    // Equal minimum and maximum sizes are what stop the user from resizing the window.
    EXPECT_EQ(s.size(), QSize(269, 405));
    EXPECT_EQ(s.minimumSize(), QSize(269, 405));
    EXPECT_EQ(s.maximumSize(), QSize(269, 405));
    const Qt::WindowFlags flags = s.windowFlags();
    // Qt::Dialog is made of several bits, one of them shared with Qt::Window, so the type is
    // compared under the mask instead of tested as a flag.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    // This hint turns off the default title bar hints, so each wanted part must be asked for; here
    // that is the title alone.
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType absent :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(absent)) << absent;
    EXPECT_TRUE(s.autoFillBackground());
    EXPECT_EQ(s.palette().color(QPalette::Window), QColor(Qt::black));
    const QImage shot = s.grab().toImage();
    // The points lie clear of the controls: two opposite corners of the 269 by 405 window, one
    // left of the picture, whose box starts at x = 19, and one between the sound list, which ends
    // at y = 351, and PLAY, which starts at 368.
    for (const QPoint& free : {QPoint(0, 0), QPoint(268, 404), QPoint(5, 200), QPoint(260, 360)})
        EXPECT_EQ(shot.pixelColor(free), QColor(Qt::black)) << free.x() << "," << free.y();
}

TEST_F(LauncherWindow, IsOnScreenAtOnceWhileTheDeviceWaitsOffScreen) {
    Start();
    EXPECT_TRUE(Splash().isVisible());
    EXPECT_FALSE(About().isVisible());
    // The device is parked to the left of the screen until PLAY moves it; the tests where PLAY
    // must not act look for this same position.
    EXPECT_EQ(Form1().pos(), QPoint(-400, 0));
}

struct CentreCase {
    const char* name;
    // Given to the fixture before Start, as the launcher is placed at start-up.
    QSize screen;
};

class LauncherCentre : public ProgramTest, public ::testing::WithParamInterface<CentreCase> {};

// The window with its frame is centred, the halves truncated as the main window's are.
TEST_P(LauncherCentre, StandsInTheMiddleOfTheScreen) {
    // Without a frame, 1024 by 768 would give (1024 - 269) / 2 = 377 and (768 - 405) / 2 = 181. On
    // the 200 by 300 screen both halves are negative, -69 / 2 = -34 and -105 / 2 = -52, so the
    // window may start outside the screen and is not pushed back in.
    const QSize s = GetParam().screen;
    screen = s;
    Start();
    // Read from the window itself, because the frame's size depends on the platform and may be
    // nothing at all.
    const QRect outer = Splash().frameGeometry();
    EXPECT_TRUE(outer.contains(Splash().geometry()));
    EXPECT_EQ(outer.topLeft(),
              QPoint((s.width() - outer.width()) / 2, (s.height() - outer.height()) / 2));
    // For a top-level window pos() is the corner of the frame, not of the contents, so centring
    // has to work with the outer size.
    EXPECT_EQ(Splash().pos(), outer.topLeft());
}

INSTANTIATE_TEST_SUITE_P(Screens, LauncherCentre,
                         ::testing::Values(CentreCase{"S1024x768", {1024, 768}},
                                           CentreCase{"S1280x1024", {1280, 1024}},
                                           CentreCase{"S800x600", {800, 600}},
                                           CentreCase{"S640x480", {640, 480}},
                                           CentreCase{"SmallerThanTheWindow", {200, 300}}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the controls --------------------------------------------------------------------------------

const QColor kWhite(255, 255, 255);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kAqua(0x00, 0xFF, 0xFF);

// The rows give x, y, width and height in the window's pixels, then the text and the looks. The
// links are checked here with their literal addresses and once more against the constants in
// links, so a changed address has to be changed in both places.
const LabelCase kLauncherLabels[] = {
    {"La_Title",
     {10, 16, 249, 15},
     "Kerno - Brevo (Ludora) Simulator",
     12,
     true,
     false,
     kWhite,
     Qt::AlignHCenter},
    {"La_Version", {87, 32, 96, 15}, nullptr, 12, true, false, kWhite, Qt::AlignHCenter},
    {"La_Released", {6, 52, 257, 14}, nullptr, 11, false, false, kWhite, Qt::AlignHCenter},
    {"La_Email",
     {24, 306, 222, 15},
     "mailto:kerno@orvane.example",
     12,
     false,
     true,
     kAqua,
     Qt::AlignHCenter},
    {"La_Http",
     {36, 284, 198, 15},
     "https://www.orvane.example/kerno",
     12,
     false,
     true,
     kAqua,
     Qt::AlignHCenter},
    {"La_Dedicated", {10, 246, 249, 14}, nullptr, 11, false, false, kSilver, Qt::AlignHCenter},
    {"La_Inventor", {30, 262, 209, 14}, nullptr, 11, false, false, kSilver, Qt::AlignHCenter},
    {"La_Sound", {32, 333, 100, 14}, "Select sound mode:", 11, false, false, kWhite, Qt::AlignLeft},
};

class LauncherLabel : public ProgramTest, public ::testing::WithParamInterface<LabelCase> {};

// findChild goes by object name, so this also requires each label's objectName to equal the name
// of its row.
TEST_P(LauncherLabel, HasItsPlaceFontColourAndText) {
    Start();
    test::ExpectLabelLooks(Splash().findChild<QLabel*>(QString::fromLatin1(GetParam().name)),
                           GetParam());
}

// GoogleTest accepts only letters, digits and underscores in these names and no duplicates, which
// binds the name column of the table.
INSTANTIATE_TEST_SUITE_P(Labels, LauncherLabel, ::testing::ValuesIn(kLauncherLabels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LauncherWindow, OurTextsSayWhatTheirLinesAreFor) {
    Start();
    const QString version = Splash().La_Version->text();
    EXPECT_TRUE(version.startsWith(QStringLiteral("Version "))) << version.toStdString();
    EXPECT_TRUE(version.endsWith(QStringLiteral(" 1.01"))) << version.toStdString();
    // The compared text has two spaces with nothing between them, 13 characters; a longer version
    // text has something there. The two checks above would also accept "Version 1.01", where one
    // space serves both.
    EXPECT_GT(version.size(), QStringLiteral("Version  1.01").size()) << "no series designation";
    EXPECT_TRUE(Splash().La_Released->text().startsWith(QStringLiteral("Released by ")));
    // data() hands over a plain pointer, so the constant has to be null-terminated for fromLatin1.
    EXPECT_EQ(Splash().La_Email->text(), QString::fromLatin1(links::EmailLink.data()));
    EXPECT_EQ(Splash().La_Http->text(), QString::fromLatin1(links::WebLink.data()));
}

TEST_F(LauncherWindow, TheLinksLookClickable) {
    Start();
    for (QLabel* link : {Splash().La_Email, Splash().La_Http})
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor)
            << link->objectName().toStdString();
    // Drawn in aqua on the black window.
    const QImage shot = Splash().grab().toImage();
    // The loops cover La_Email's rectangle, x from 24 to 245 and y from 306 to 320. A single exact
    // match is enough, as smoothing leaves other text pixels in between aqua and black.
    bool aqua = false;
    for (int x = 24; x < 24 + 222; ++x)
        for (int y = 306; y < 306 + 15; ++y) aqua = aqua || shot.pixelColor(x, y) == kAqua;
    EXPECT_TRUE(aqua);
}

TEST_F(LauncherWindow, PlayIsABoldHandCursorButtonOutOfTheTabOrder) {
    Start();
    const QPushButton* play = Splash().Puls_Play;
    EXPECT_EQ(play->text(), QStringLiteral("- PLAY -"));
    EXPECT_EQ(play->geometry(), QRect(102, 368, 65, 25));
    EXPECT_EQ(play->font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(play->font().pixelSize(), 11);
    EXPECT_TRUE(play->font().bold());
    EXPECT_EQ(play->cursor().shape(), Qt::PointingHandCursor);
    // Tests the tab bit alone, so a button that takes the focus on a click would still pass.
    EXPECT_FALSE(play->focusPolicy() & Qt::TabFocus);
    // Measured with the button's real font, so a substituted, wider font that cuts the caption off
    // fails here.
    EXPECT_LE(QFontMetrics(play->font()).horizontalAdvance(play->text()), play->width());
}

TEST_F(LauncherWindow, TheSoundListOffersThreeEntriesToPickFrom) {
    Start();
    const QComboBox* list = Splash().CB_Sound;
    EXPECT_EQ(list->geometry(), QRect(139, 330, 97, 21));
    EXPECT_FALSE(list->isEditable());
    // Fatal, because the item texts are read by index next. The index is also the stored mode: 0,
    // 1 and 2 in this order, so entries cannot be moved without changing the meaning of saved
    // settings.
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Windows MM"));
    EXPECT_EQ(list->itemText(1), QStringLiteral("DirectSound"));
    EXPECT_EQ(list->itemText(2), QStringLiteral("(no sound)"));
    EXPECT_EQ(list->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(list->palette().color(QPalette::ButtonText), QColor(Qt::black));
    EXPECT_FALSE(list->focusPolicy() & Qt::TabFocus);
    // Every entry has to stay under 97 - 20 = 77 pixels in the list's own font.
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < list->count(); ++i)
        EXPECT_LT(metrics.horizontalAdvance(list->itemText(i)), list->width() - 20);
}

TEST_F(LauncherWindow, ThePictureOfTheDeviceFillsItsBoxWhenThereIsOne) {
    Start();
    const QLabel* picture = Splash().Im_Piccina;
    EXPECT_EQ(picture->geometry(), QRect(19, 75, 230, 164));
    // The picture is an asset of its own; without it the box is simply empty.
    const bool asset = QFile::exists(QStringLiteral(":/launcher/Im_Piccina.jpg"));
    // The expectation follows the asset, so the test holds in a build with the picture and in one
    // without it.
    EXPECT_EQ(picture->pixmap().isNull(), !asset);
}

// --- the stored choice ---------------------------------------------------------------------------

struct StoredModeCase {
    const char* name;
    // Empty leaves the setting out of the store, which is the state of a first run.
    std::optional<int> stored;
    const char* shown;
    // -1 is Qt's index for no selection; the list then shows an empty text.
    int index;
    bool playEnabled;
};

class StoredSoundMode : public ProgramTest, public ::testing::WithParamInterface<StoredModeCase> {};

// The mode is used as an index only from 0 to 2. Anything else, be it absent, -1, -2, 3 or 7,
// selects nothing and leaves PLAY disabled, and the odd value stays in the store as it was.
TEST_P(StoredSoundMode, SelectsItsEntryAndEnablesPlayOnlyWithOne) {
    const StoredModeCase& c = GetParam();
    if (c.stored) Store(setting::SoundMode, *c.stored);
    Start();
    EXPECT_EQ(Splash().CB_Sound->currentText(), QString::fromLatin1(c.shown));
    EXPECT_EQ(Splash().CB_Sound->currentIndex(), c.index);
    EXPECT_EQ(Splash().Puls_Play->isEnabled(), c.playEnabled);
    // Reading the choice stores nothing.
    EXPECT_EQ(Stored(setting::SoundMode), c.stored.value_or(ProgramTest::kAbsent));
}

// The rows 3 and -2 stand right next to the accepted values 2 and -1. -1 is what PLAY leaves
// behind when the Chance sample is missing, so the next start asks again.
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

// PLAY is disabled here, so the first click must change nothing: no mode stored, the launcher
// still up, the device still parked.
TEST_F(LauncherWindow, OnTheFirstRunPlayWaitsForAPick) {
    Start();
    ClickPlay(Splash());
    EXPECT_EQ(Stored(setting::SoundMode), kAbsent);
    EXPECT_TRUE(Splash().isVisible());
    EXPECT_EQ(Form1().pos(), QPoint(-400, 0));

    // The first entry, reached from the keyboard as the user would.
    QTest::keyClick(Splash().CB_Sound, Qt::Key_Down);
    // From no selection, index -1, one step down lands on index 0. The key goes through the list's
    // own handling, so unlike Pick nothing has to be emitted.
    EXPECT_EQ(Splash().CB_Sound->currentText(), QStringLiteral("Windows MM"));
    EXPECT_TRUE(Splash().Puls_Play->isEnabled());
    ClickPlay(Splash());
    EXPECT_EQ(Stored(setting::SoundMode), 0);
    EXPECT_FALSE(Splash().isVisible());
}

// The entry selected at start-up is enough for PLAY; no pick signal is needed.
TEST_F(LauncherWindow, AStoredChoicePlaysWithoutTouchingTheList) {
    Store(setting::SoundMode, 1);
    Start();
    ClickPlay(Splash());
    EXPECT_EQ(Stored(setting::SoundMode), 1);
    // Output type is the mode plus one, so mode 1 gives 2.
    EXPECT_EQ(CountOf(soundCalls, "SetOutput 2"), 1);
    EXPECT_FALSE(Splash().isVisible());
}

// Covers the way back: once enabled, PLAY stays enabled even when the list is emptied of its
// selection and the handler runs.
TEST_F(LauncherWindow, APickNeverDisablesPlay) {
    Store(setting::SoundMode, 2);
    Start();
    Splash().CB_Sound->setCurrentIndex(-1);
    // Called directly, since setting the index from code does not count as a pick and raises no
    // activated signal.
    Splash().CB_SoundChange();
    EXPECT_TRUE(Splash().Puls_Play->isEnabled());
    Pick(Splash(), "(no sound)");
    EXPECT_TRUE(Splash().Puls_Play->isEnabled());
}

TEST_F(LauncherWindow, PlayWithNothingShownStartsNothing) {
    Start();
    // Goes around the disabled button, so it is the handler that has to refuse when no entry is
    // selected.
    Splash().Puls_PlayClick();
    EXPECT_EQ(Stored(setting::SoundMode), kAbsent);
    EXPECT_TRUE(soundCalls.empty());
    EXPECT_TRUE(Splash().isVisible());
    EXPECT_EQ(Form1().pos(), QPoint(-400, 0));
}

// --- PLAY ----------------------------------------------------------------------------------------

struct PlayCase {
    const char* name;
    const char* entry;
    // The index of the entry in the list.
    int stored;
    bool soundOn;
    // One more than the stored mode for the two entries with sound: 0 gives 1, and 1 gives 2.
    int outputType; // 0: the library is not called at all
};

class Play : public ProgramTest, public ::testing::WithParamInterface<PlayCase> {};

// Follows one PLAY through its effects: the mode is stored, the library is set up if the entry has
// sound, then the device comes on screen and the launcher goes.
TEST_P(Play, StoresTheChoiceOpensTheSoundAndBringsTheDeviceOn) {
    const PlayCase& c = GetParam();
    Start();
    Pick(Splash(), c.entry);
    ClickPlay(Splash());

    EXPECT_EQ(Stored(setting::SoundMode), c.stored);
    EXPECT_EQ(Form1().Core().Sound.SoundOn, c.soundOn);
    if (c.outputType == 0) {
        EXPECT_TRUE(soundCalls.empty());
    } else {
        // Fatal, so that the three entries below exist before they are read.
        ASSERT_GE(soundCalls.size(), 3u);
        // The choice is in the store before the library is opened.
        EXPECT_EQ(soundCalls[0], "SoundMode=" + std::to_string(c.stored));
        EXPECT_EQ(soundCalls[1], "Init 22050 64 0");
        // The output is chosen after Init and before the samples are loaded; the indexes fix that
        // order.
        EXPECT_EQ(soundCalls[2], "SetOutput " + std::to_string(c.outputType));
        EXPECT_EQ(CountOf(soundCalls, "Sample_Load "), 38);
        EXPECT_EQ(CountOf(soundCalls, "Close"), 0);
    }
    // The same place as in the S1024x768 row of PlayPlacement, which is the screen the fixture
    // starts with.
    EXPECT_EQ(Form1().pos(), QPoint(347, 94));
    EXPECT_TRUE(Form1().OnScreen());
    EXPECT_FALSE(Splash().isVisible());
    EXPECT_TRUE(log.empty());

    // PLAY acts once: a second click, after the device has been dragged away and the stored
    // choice changed, opens nothing, stores nothing and leaves the device where it is.
    const std::size_t calls = soundCalls.size();
    // This position and the 7 below are marks: a second run of PLAY would move the device back to
    // 347, 94 or store the selected mode over the 7. The handler is called directly, as the
    // launcher and its button are hidden by now.
    Form1().move(10, 20);
    Store(setting::SoundMode, 7);
    Splash().Puls_PlayClick();
    EXPECT_EQ(soundCalls.size(), calls);
    EXPECT_EQ(Stored(setting::SoundMode), 7);
    EXPECT_EQ(Form1().pos(), QPoint(10, 20));
    EXPECT_FALSE(Splash().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Entries, Play,
                         ::testing::Values(PlayCase{"NoSound", "(no sound)", 2, false, 0},
                                           PlayCase{"WindowsMM", "Windows MM", 0, true, 1},
                                           PlayCase{"DirectSound", "DirectSound", 1, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
    const char* name;
    QSize screen;
    // The device's top before PLAY; it survives on screens up to 600 high and is replaced on
    // higher ones.
    int topBefore;
    QPoint expected;
};

class PlayPlacement : public ProgramTest, public ::testing::WithParamInterface<PlacementCase> {};

// Across, PLAY always centres; down, it does so only on a screen more than 600 high. The left edge
// starts at -400 in every case, so a correct x shows that it was really set.
TEST_P(PlayPlacement, CentresTheDeviceAndKeepsItsTopOnLowScreens) {
    const PlacementCase& c = GetParam();
    Start();
    // The row's top has to be in place before the click, since PLAY may keep it.
    Form1().move(-400, c.topBefore);
    // The screen is measured at PLAY, not at start-up.
    screen = c.screen;
    Pick(Splash(), "(no sound)");
    ClickPlay(Splash());
    EXPECT_EQ(Form1().pos(), c.expected);
}

// The numbers fit a device 329 wide and 580 high: (1024 - 329) / 2 = 347 and (768 - 580) / 2 = 94.
// At 601 high the top is 21 / 2 = 10, while at 600 it stays as it was, so the limit lies between
// them. For the narrow screen -29 / 2 gives -14; rounding down would give -15.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlayPlacement,
    ::testing::Values(PlacementCase{"S1024x768", {1024, 768}, 0, {347, 94}},
                      PlacementCase{"S1280x1024", {1280, 1024}, 0, {475, 222}},
                      PlacementCase{"S800x600", {800, 600}, 0, {235, 0}},
                      PlacementCase{"S640x480", {640, 480}, 0, {155, 0}},
                      PlacementCase{"JustTallerThan600", {800, 601}, 0, {235, 10}},
                      PlacementCase{"LowScreenKeepsAnyTop", {800, 600}, 37, {235, 37}},
                      PlacementCase{"TallScreenSetsTheTop", {1024, 768}, 37, {347, 94}},
                      // Narrower than the device: the half is truncated toward zero.
                      PlacementCase{"Narrow", {300, 500}, 0, {-14, 0}},
                      PlacementCase{"ShortButTall", {1024, 579}, 5, {347, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SoundFolderCase {
    const char* name;
    const char* entry;
    // The sample taken out of the folder before the start.
    const char* missing;
    int stored; // after PLAY
    // 38 even when a sample is missing, as the load is still attempted; 0 without sound.
    int loads;
    bool broken;
};

class PlaySoundFolder : public ProgramTest,
                        public ::testing::WithParamInterface<SoundFolderCase> {};

// A missing Note5 or Start is tolerated and PLAY goes on; a missing Chance ends the program when
// the chosen entry has sound.
TEST_P(PlaySoundFolder, OnlyAMissingChanceStopsTheProgram) {
    const SoundFolderCase& c = GetParam();
    RemoveSample(c.missing);
    Start();
    Pick(Splash(), c.entry);
    ClickPlay(Splash());

    // With sound, every load is made before the folder is judged.
    EXPECT_EQ(CountOf(soundCalls, "Sample_Load "), c.loads);
    // In the broken case -1 replaces the mode PLAY had stored, so the next start selects nothing
    // and waits for a pick.
    EXPECT_EQ(Stored(setting::SoundMode), c.stored);
    if (c.broken) {
        // The message first, then the store asks again next time, then the program ends.
        EXPECT_EQ(log, (std::vector<std::string>{kBrokenMessage, "terminate with SoundMode=-1"}));
        // The folder is judged before the windows change places, so the device is still parked and
        // the launcher still up when the program is told to end.
        EXPECT_EQ(Form1().pos(), QPoint(-400, 0));
        EXPECT_FALSE(Form1().OnScreen());
        EXPECT_TRUE(Splash().isVisible());
        // The library has been opened by now, but this path leads to the end of the program
        // without a Close.
        EXPECT_EQ(CountOf(soundCalls, "Close"), 0);
    } else {
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(Form1().pos(), QPoint(347, 94));
        EXPECT_FALSE(Splash().isVisible());
    }
}

// The same missing Chance appears with both kinds of sound and without any, which shows that the
// choice, not the folder alone, decides.
INSTANTIATE_TEST_SUITE_P(
    Folders, PlaySoundFolder,
    ::testing::Values(
        SoundFolderCase{"ChanceMissingWindowsMM", "Windows MM", "Chance", -1, 38, true},
        SoundFolderCase{"ChanceMissingDirectSound", "DirectSound", "Chance", -1, 38, true},
        SoundFolderCase{"NoteMissing", "Windows MM", "Note5", 0, 38, false},
        SoundFolderCase{"StartMissing", "DirectSound", "Start", 1, 38, false},
        // Without sound the folder is never looked at.
        SoundFolderCase{"ChanceMissingNoSound", "(no sound)", "Chance", 2, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the links -----------------------------------------------------------------------------------

struct LinkCase {
    const char* name;
    // Names the label without needing a form: the table is made before Start has created one.
    QLabel* TSplashForm::*label;
    std::string opened;
};

class Link : public ProgramTest, public ::testing::WithParamInterface<LinkCase> {};

// Wrong buttons are tried before the right one, on an empty log, so an opening by any of them
// cannot hide behind the expected entry.
TEST_P(Link, OpensItsAddressOnALeftClickOnly) {
    Start();
    QLabel* label = Splash().*GetParam().label;
    QTest::mouseClick(label, Qt::RightButton);
    QTest::mouseClick(label, Qt::MiddleButton);
    EXPECT_TRUE(log.empty());
    QTest::mouseClick(label, Qt::LeftButton);
    // Equality with a list of one also rules out a second opening, for instance on the press and
    // again on the release.
    EXPECT_EQ(log, std::vector<std::string>{GetParam().opened});
}

INSTANTIATE_TEST_SUITE_P(Links, Link,
                         ::testing::Values(LinkCase{"Email", &TSplashForm::La_Email,
                                                    "open mailto:kerno@orvane.example"},
                                           LinkCase{"Web", &TSplashForm::La_Http,
                                                    "open https://www.orvane.example/kerno"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A link has to act on the release, and only when that falls inside the label, so the user can
// still change his mind while holding the button.
TEST_F(LauncherWindow, ALinkPressedButReleasedElsewhereOpensNothing) {
    Start();
    QTest::mousePress(Splash().La_Email, Qt::LeftButton);
    // Coordinates are the label's own; negative ones are outside it, above and to the left.
    QTest::mouseRelease(Splash().La_Email, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_TRUE(log.empty());
}

TEST_F(LauncherWindow, TheAddressesAreOurOwn) {
    // Only the constants are looked at, so no program is started.
    EXPECT_TRUE(links::EmailLink.starts_with("mailto:"));
    EXPECT_TRUE(links::EmailLink.ends_with("@orvane.example"));
    EXPECT_TRUE(links::WebLink.starts_with("https://www.orvane.example/"));
}

// --- the menu ------------------------------------------------------------------------------------

struct MenuItemCase {
    // Lets one loop reach each action on the live form and still report it by name.
    QAction* TSplashForm::*item;
    const char* name;
    const char* caption; // nullptr for a separator
    QKeySequence shortcut;
};

// Ten rows in menu order. A separator has no caption and no key; PM_8Hiscore has a caption but no
// key either.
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
    // Has to hold before the loop, which uses the same index for the table and the menu. A new
    // menu item therefore needs its row here, at its own position.
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(kMenuItems)));
    for (std::size_t i = 0; i < std::size(kMenuItems); ++i) {
        const MenuItemCase& c = kMenuItems[i];
        SCOPED_TRACE(c.name);
        QAction* action = Splash().*c.item;
        // Checked first because the lines below follow the pointer.
        ASSERT_NE(action, nullptr);
        // Identity, not equal text: the member and the menu entry must be one object, or
        // triggering the member would not be the same as choosing the item.
        EXPECT_EQ(actions[static_cast<qsizetype>(i)], action);
        EXPECT_EQ(action->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(action->isSeparator(), c.caption == nullptr);
        if (c.caption) {
            EXPECT_EQ(action->text(), QString::fromLatin1(c.caption));
        }
        // Also run for rows without a key, so a shortcut given to one of them by mistake is
        // caught.
        EXPECT_EQ(action->shortcut(), c.shortcut);
    }
    // Checks the key names as Qt spells them, which the sequences compared above do not show.
    EXPECT_EQ(Splash().PM_1About->shortcut().toString(), QStringLiteral("F1"));
    EXPECT_EQ(Splash().PM_10Exit->shortcut().toString(), QStringLiteral("Esc"));
}

TEST_F(Menu, AboutIsTheDefaultItem) {
    Start();
    EXPECT_EQ(Splash().PM_Menu->defaultAction(), Splash().PM_1About);
}

// Two things together confine the keys: the context limits a shortcut to the active window, and
// the action hangs on the main window and on neither of the other two.
TEST_F(Menu, ItsKeysBelongToTheMainWindowOnly) {
    Start();
    for (const MenuItemCase& c : kMenuItems) {
        QAction* action = Splash().*c.item;
        SCOPED_TRACE(c.name);
        // A row without a key has nothing to confine, so it is left out.
        if (c.shortcut.isEmpty()) continue;
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut);
        EXPECT_TRUE(Form1().actions().contains(action));
        EXPECT_FALSE(Splash().actions().contains(action));
        EXPECT_FALSE(About().actions().contains(action));
    }
}

// The press must leave the menu closed and the release must open it, over the bare window as well
// as over hotspots lying on top of it.
TEST_F(Menu, OpensOnTheRightButtonsReleaseAnywhereOverTheMainWindow) {
    Start();
    Form1().show();
    // The casts are needed because the braces must hold one type, and HotspotNamed's result
    // differs from the window's.
    for (QWidget* over :
         {static_cast<QWidget*>(&Form1()), static_cast<QWidget*>(Form1().HotspotNamed("Sh_screen")),
          static_cast<QWidget*>(Form1().HotspotNamed("Puls_Hit"))}) {
        SCOPED_TRACE(over->objectName().toStdString());
        // In the coordinates of the widget under test; mapToGlobal turns it into the screen
        // position the event carries as well.
        const QPoint at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(over->mapToGlobal(at)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(over, &press);
        EXPECT_FALSE(Splash().PM_Menu->isVisible());
        // The right button is the cause of the event but no longer held, hence NoButton for the
        // buttons still down.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), QPointF(over->mapToGlobal(at)),
                            Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(over, &release);
        // sendEvent has come back with the menu open, so the program must show it without
        // blocking.
        EXPECT_TRUE(Splash().PM_Menu->isVisible());
        // Without this the next round's check after the press would find the menu still open.
        Splash().PM_Menu->hide();
    }
}

struct ShellItemCase {
    const char* name;
    QAction* TSplashForm::*item;
    std::string opened;
};

class MenuShellItem : public ProgramTest, public ::testing::WithParamInterface<ShellItemCase> {};

// Triggers the action itself, with no menu on screen; the brackets are needed because -> binds
// tighter than .* does.
TEST_P(MenuShellItem, OpensItsFileInTheCurrentFolder) {
    Start();
    (Splash().*GetParam().item)->trigger();
    EXPECT_EQ(log, std::vector<std::string>{GetParam().opened});
}

// The names are compared with case: the caption says 'Readme.txt', yet the file asked for is
// readme.txt.
INSTANTIATE_TEST_SUITE_P(
    Files, MenuShellItem,
    ::testing::Values(ShellItemCase{"Readme", &TSplashForm::PM_3Readme, "open readme.txt"},
                      ShellItemCase{"Whatsnew", &TSplashForm::PM_4Whatsnew, "open whatsnew.txt"},
                      ShellItemCase{"Manual", &TSplashForm::PM_6Instruct, "open Manual.EXE"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ResetCase {
    const char* name;
    // Empty means the score is not in the store at all, and the reset must then create it with 0.
    std::optional<int> storedA;
    std::optional<int> storedB;
    // What the running game has, set apart from the store so that the two can differ.
    int heldA;
    int heldB;
};

class ResetHiscores : public ProgramTest, public ::testing::WithParamInterface<ResetCase> {};

// The held scores are set after Start, straight on the core, so they can differ from what was
// stored: in the first row 120 and 340 are held and nothing is stored.
TEST_P(ResetHiscores, ZeroesBothScoresHeldAndStoredThenBeeps) {
    const ResetCase& c = GetParam();
    if (c.storedA) Store(setting::HiScoreAWrite, *c.storedA);
    if (c.storedB) Store(setting::HiScoreBWrite, *c.storedB);
    Start();
    GameCore& core = Form1().Core();
    core.HiScoreA = c.heldA;
    core.HiScoreB = c.heldB;
    // Drops the changes collected so far; what the last check then finds could only come from the
    // reset.
    core.Segments.TakeChanges();

    Splash().PM_8Hiscore->trigger();

    EXPECT_EQ(core.HiScoreA, 0);
    EXPECT_EQ(core.HiScoreB, 0);
    // The set-up writes only the two write names, but after the reset the read names have to give
    // 0 too.
    for (const auto name : {setting::HiScoreAWrite, setting::HiScoreARead, setting::HiScoreBWrite,
                            setting::HiScoreBRead})
        EXPECT_EQ(Stored(name), 0) << name;
    // The reset must leave other settings alone; this one was absent before and has to stay so.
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
    // Shown first, so that being hidden at the end is a result of Exit.
    Form1().show();
    Splash().PM_10Exit->trigger();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Form1().isVisible());
    EXPECT_EQ(CountOf(soundCalls, "Close"), 1);
}

// The launcher has no close button, but a window manager may draw one: a close through the
// window system ends the program as Exit does.
TEST_F(Menu, ClosingTheLauncherThroughTheWindowSystemIsExit) {
    Start();
    bool closed = false;
    Form1().onClosed = [&closed] { closed = true; };
    Form1().show();
    // The native window exists once the launcher has been shown; the check is fatal because the
    // next line follows the pointer.
    ASSERT_NE(Splash().windowHandle(), nullptr);
    Splash().windowHandle()->close();
    // Closing the launcher has to end up closing the main window, with the same three effects that
    // the Exit item has above.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Form1().isVisible());
    EXPECT_EQ(CountOf(soundCalls, "Close"), 1);
}

TEST_F(Menu, AboutShowsOneBoxAtTheCornerWithoutBlockingTheDevice) {
    Start();
    // The first activation brings the launcher up in front; the second keeps the device.
    test::Activate(Form1());
    ASSERT_TRUE(test::Activate(Form1()));
    // The second round triggers About while the box is still open behind the device, and must
    // bring that box forward instead of making another.
    for (int i = 0; i < 2; ++i) {
        Splash().PM_1About->trigger();
        // Gives the queued show and activation events a chance to arrive before the windows are
        // examined.
        QCoreApplication::processEvents();
        int shown = 0;
        // Counts visible boxes among all top-level windows, as a second one would not show through
        // About().
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += qobject_cast<TAboutForm*>(w) && w->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(About().isVisible());
        EXPECT_EQ(About().pos(), QPoint(0, 0));
        EXPECT_EQ(QApplication::activeWindow(), &About());
        // No modal widget means the device stays usable while the box is open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // Another window in front, as when the user goes back to the device.
        ASSERT_TRUE(test::Activate(Form1()));
    }
}

TEST_F(Menu, AboutAgainAfterClosingTheBoxShowsItAgain) {
    Start();
    Splash().PM_1About->trigger();
    // Kept to compare addresses afterwards: closing has to hide the box, not delete it, because
    // the same object is shown again.
    TAboutForm* box = &About();
    About().close();
    EXPECT_FALSE(About().isVisible());
    Splash().PM_1About->trigger();
    EXPECT_EQ(&About(), box);
    EXPECT_TRUE(About().isVisible());
}

// --- the menu's keys -----------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    Qt::Key key;
    std::vector<std::string> requests; // what the key asks of the desktop
    bool showsAbout;
    bool closesTheDevice;
};

// The three flags and lists fit together: a key either asks for a file, shows About or closes the
// device, and the other two must not happen.
const KeyCase kMenuKeys[] = {
    {"F1", Qt::Key_F1, {}, true, false},
    {"F2", Qt::Key_F2, {"open readme.txt"}, false, false},
    {"F3", Qt::Key_F3, {"open whatsnew.txt"}, false, false},
    {"F4", Qt::Key_F4, {"open Manual.EXE"}, false, false},
    {"Esc", Qt::Key_Escape, {}, false, true},
};

class MenuKey : public ProgramTest, public ::testing::WithParamInterface<KeyCase> {
protected:
    void SetUp() override {
        // The fixture has to be set up before Start can run. GoogleTest does not run the test body
        // after a fatal failure here.
        ProgramTest::SetUp();
        Start();
        // The first activation brings the launcher up in front; the second keeps the device.
        test::Activate(Form1());
        ASSERT_TRUE(test::Activate(Form1()));
    }
};

// The key is sent to the window, not to the action, so the shortcut's route from the active window
// is tested too.
TEST_P(MenuKey, ActsWhileTheMainWindowHasTheFocus) {
    const KeyCase& c = GetParam();
    QTest::keyClick(&Form1(), c.key);
    EXPECT_EQ(log, c.requests);
    EXPECT_EQ(About().isVisible(), c.showsAbout);
    EXPECT_EQ(Form1().isVisible(), !c.closesTheDevice);
}

TEST_P(MenuKey, ActsAlsoAfterPlay) {
    const KeyCase& c = GetParam();
    // The entry without sound keeps the sound library out of a test about keys.
    Pick(Splash(), "(no sound)");
    ClickPlay(Splash());
    // Window shortcuts need an active window, so this is made certain again after PLAY has swapped
    // the windows.
    ASSERT_TRUE(test::Activate(Form1()));
    QTest::keyClick(&Form1(), c.key);
    EXPECT_EQ(log, c.requests);
    EXPECT_EQ(About().isVisible(), c.showsAbout);
    EXPECT_EQ(Form1().isVisible(), !c.closesTheDevice);
}

TEST_P(MenuKey, DoesNothingInTheLauncher) {
    ASSERT_TRUE(test::Activate(Splash()));
    QTest::keyClick(&Splash(), GetParam().key);
    // The list is tried on its own because a focused child sees the key before its window does.
    QTest::keyClick(Splash().CB_Sound, GetParam().key);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(About().isVisible());
    EXPECT_TRUE(Form1().isVisible());
    // Esc commonly dismisses a dialog, so the launcher has to be seen still standing.
    EXPECT_TRUE(Splash().isVisible());
}

// Esc must leave both the box and the device open, and the function keys must ask nothing of the
// desktop.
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
