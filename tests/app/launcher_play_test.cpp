// PLAY: the choice stored, the sound opened, the device brought on screen.
#include "launcher_steps.h"
#include "program_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include <string>
#include <vector>

namespace kb {
namespace {

using test::ClickPlay;
using test::CountOf;
using test::kBrokenMessage;
using test::Pick;
using test::ProgramTest;

// --- PLAY ----------------------------------------------------------------------------------------

struct PlayCase {
    const char* name;
    const char* entry;
    int stored;
    bool soundOn;
    int outputType; // 0: the library is not called at all
};

class Play : public ProgramTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(Play, StoresTheChoiceOpensTheSoundAndBringsTheDeviceOn) {
    const PlayCase& c = GetParam();
    Start();
    Pick(Splash(), c.entry);
    ClickPlay(Splash());

    EXPECT_EQ(Stored(setting::SoundMode), c.stored);
    EXPECT_EQ(Form1().Core().SoundOn(), c.soundOn);
    if (c.outputType == 0) {
        EXPECT_TRUE(soundCalls.empty());
    } else {
        ASSERT_GE(soundCalls.size(), 3u);
        // The choice is in the store before the library is opened.
        EXPECT_EQ(soundCalls[0], "SoundMode=" + std::to_string(c.stored));
        EXPECT_EQ(soundCalls[1], "Init 22050 64 0");
        EXPECT_EQ(soundCalls[2], "SetOutput " + std::to_string(c.outputType));
        EXPECT_EQ(CountOf(soundCalls, "Sample_Load "), 38);
        EXPECT_EQ(CountOf(soundCalls, "Close"), 0);
    }
    EXPECT_EQ(Form1().pos(), QPoint(347, 94));
    EXPECT_TRUE(Form1().OnScreen());
    EXPECT_FALSE(Splash().isVisible());
    EXPECT_TRUE(log.empty());

    // PLAY acts once: a second click, after the device has been dragged away and the stored
    // choice changed, opens nothing, stores nothing and leaves the device where it is.
    const std::size_t calls = soundCalls.size();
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

// The desktop program decodes the device picture only for PLAY: until then nothing holds it, and
// then it is the same picture the device is made with otherwise, decoded at PLAY itself or begun
// when PLAY came near.
struct DevicePictureCase {
    const char* name;
    void (*beforePlay)(QPushButton& play);
};

class DevicePictureLeftForPlay : public ProgramTest,
                                 public ::testing::WithParamInterface<DevicePictureCase> {};

TEST_P(DevicePictureLeftForPlay, IsThereWhenPlayShowsTheDevice) {
    devicePicture = AssetPictures::DevicePicture::WhenShown;
    Start();
    const Segment& base = Form1().Core().Segments[Device::kPicture];
    EXPECT_EQ(base.Picture(), nullptr);
    Pick(Splash(), "(no sound)");
    GetParam().beforePlay(*Splash().Puls_Play);
    EXPECT_EQ(base.Picture(), nullptr);
    ClickPlay(Splash());

    ASSERT_TRUE(Form1().OnScreen());
    ASSERT_NE(base.Picture(), nullptr);
    const PicturePtr decoded = AssetPictures()(Device::kPicture);
    EXPECT_EQ(base.Picture()->pixels, decoded->pixels);
    EXPECT_TRUE(P().Pictures().errors().isEmpty());
    // Where no segment lies over it, the window shows the device picture itself.
    EXPECT_EQ(Form1().Shot().pixel(20, 330), decoded->At(20, 330));
    EXPECT_EQ(Form1().grab().toImage().pixel(165, 300), Form1().Shot().pixel(165, 300));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DevicePictureLeftForPlay,
    ::testing::Values(DevicePictureCase{"ClickedAtOnce", [](QPushButton&) {}},
                      DevicePictureCase{"PointerCameOverPlay",
                                        [](QPushButton& play) {
                                            QEvent enter(QEvent::Enter);
                                            QCoreApplication::sendEvent(&play, &enter);
                                        }},
                      DevicePictureCase{"PlayHeldDown",
                                        [](QPushButton& play) { emit play.pressed(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlacementCase {
    const char* name;
    QSize screen;
    int topBefore;
    QPoint expected;
};

class PlayPlacement : public ProgramTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlayPlacement, CentresTheDeviceAndKeepsItsTopOnLowScreens) {
    const PlacementCase& c = GetParam();
    Start();
    Form1().move(-400, c.topBefore);
    // The screen is measured at PLAY, not at start-up.
    screen = c.screen;
    Pick(Splash(), "(no sound)");
    ClickPlay(Splash());
    EXPECT_EQ(Form1().pos(), c.expected);
}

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
    const char* missing;
    int stored; // after PLAY
    int loads;
    bool broken;
};

class PlaySoundFolder : public ProgramTest,
                        public ::testing::WithParamInterface<SoundFolderCase> {};

TEST_P(PlaySoundFolder, OnlyAMissingChanceStopsTheProgram) {
    const SoundFolderCase& c = GetParam();
    RemoveSample(c.missing);
    Start();
    Pick(Splash(), c.entry);
    ClickPlay(Splash());

    // With sound, every load is made before the folder is judged.
    EXPECT_EQ(CountOf(soundCalls, "Sample_Load "), c.loads);
    EXPECT_EQ(Stored(setting::SoundMode), c.stored);
    if (c.broken) {
        // The message first, then the store asks again next time, then the program ends.
        EXPECT_EQ(log, (std::vector<std::string>{kBrokenMessage, "terminate with SoundMode=-1"}));
        EXPECT_EQ(Form1().pos(), QPoint(-400, 0));
        EXPECT_FALSE(Form1().OnScreen());
        EXPECT_TRUE(Splash().isVisible());
        EXPECT_EQ(CountOf(soundCalls, "Close"), 0);
    } else {
        EXPECT_TRUE(log.empty());
        EXPECT_EQ(Form1().pos(), QPoint(347, 94));
        EXPECT_FALSE(Splash().isVisible());
    }
}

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

} // namespace
} // namespace kb
