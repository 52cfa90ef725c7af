// The device on its own, with no toolkit: an in-memory store, a fake sound library and the
// virtual clock; a frontend's part is played by the calls.
#include "device/device.h"
#include "fake_sound_library.h"
#include "memory_store.h"
#include "settings/setting_names.h"
#include "synthetic_pictures.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace kb {
namespace {

constexpr MouseButtons kLeft = ButtonBit(MouseButton::Left);
constexpr MouseButtons kRight = ButtonBit(MouseButton::Right);

struct Rig {
    explicit Rig(bool soundFolder = true) : sound(soundFolder) {}
    test::FakeSoundLibrary sound;
    test::MemoryStore store;
    VirtualWallClock clock;
    Device& Make() {
        device = std::make_unique<Device>(test::SyntheticPictures(), sound, clock, store);
        clock.Attach(device->Clockwork());
        return *device;
    }
    std::unique_ptr<Device> device;
};

TEST(Device, KeepsItsBestScoresAndSoundChoiceInTheStoreItIsGiven) {
    Rig rig;
    rig.store.Set(setting::HiScoreARead, 120);
    rig.store.Set(setting::SoundMode, setting::SoundModeDirectSound);
    Device& device = rig.Make();
    EXPECT_EQ(device.Core().HiScoreA, 120);
    EXPECT_EQ(device.StoredSoundMode(), setting::SoundModeDirectSound);

    EXPECT_TRUE(device.Play(LauncherActions::SoundChoice::WindowsMM, [] { FAIL(); }));
    EXPECT_EQ(rig.store.Stored(setting::SoundMode), setting::SoundModeWindowsMM);
    EXPECT_TRUE(device.Core().SoundOn());
    EXPECT_TRUE(rig.sound.open);

    device.ResetHiscores();
    EXPECT_EQ(device.Core().HiScoreA, 0);
    EXPECT_EQ(rig.store.Stored(setting::HiScoreAWrite), 0);
    EXPECT_EQ(rig.store.Stored(setting::HiScoreBWrite), 0);
}

TEST(Device, APlayWithABrokenSoundFolderTellsTheUserAndForgetsTheChoice) {
    Rig rig(/*soundFolder=*/false);
    Device& device = rig.Make();
    int told = 0;
    EXPECT_FALSE(device.Play(LauncherActions::SoundChoice::DirectSound, [&] {
        ++told;
        // Told before the choice is forgotten.
        EXPECT_EQ(rig.store.Stored(setting::SoundMode), setting::SoundModeDirectSound);
    }));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(rig.store.Stored(setting::SoundMode), setting::SoundModeNone);
}

// The mouse as the toolkit captures it: the control that took the first press gets everything
// until every button is up, in its own coordinates.
TEST(Device, RoutesTheMouseToTheControlThatTookTheFirstPress) {
    Rig rig;
    Device& device = rig.Make();
    // A right press while GAME A is held goes to GAME A: no grab, no menu.
    EXPECT_FALSE(device.MouseDown("Puls_GameA", MouseButton::Left, {9, 5}, kLeft).grabsPicture);
    EXPECT_FALSE(device.MouseDown(Device::kPicture, MouseButton::Right, {40, 60}, kLeft | kRight)
                     .grabsPicture);
    EXPECT_FALSE(device.MouseMove(Device::kPicture, kLeft | kRight).dragsPicture);
    EXPECT_FALSE(device.MouseUp(Device::kPicture, MouseButton::Right, kLeft).opensMenu);
    EXPECT_FALSE(device.Core().InGame);
    device.MouseUp("Puls_GameA", MouseButton::Left, 0);
    EXPECT_TRUE(device.Core().InGame);

    // A left press on GAME A while the right button holds the picture goes to the picture, at
    // GAME A's point on it.
    EXPECT_TRUE(
        device.MouseDown(Device::kPicture, MouseButton::Right, {10, 20}, kRight).grabsPicture);
    EXPECT_TRUE(
        device.MouseDown("Puls_GameA", MouseButton::Left, {9, 5}, kLeft | kRight).grabsPicture);
    EXPECT_EQ(device.Core().DragX, 184);
    EXPECT_EQ(device.Core().DragY, 451);
    EXPECT_TRUE(device.MouseMove("Puls_GameA", kLeft | kRight).dragsPicture);
    EXPECT_FALSE(device.MouseUp("Puls_GameA", MouseButton::Left, kRight).opensMenu);
    // The right press did not begin the capture's buttons alone after the left one came.
    EXPECT_FALSE(device.MouseUp(Device::kPicture, MouseButton::Right, 0).opensMenu);

    // A right click alone opens the menu; a release or move with no press goes nowhere.
    device.MouseDown("Sh_Movement", MouseButton::Right, {1, 1}, kRight);
    EXPECT_TRUE(device.MouseUp("Sh_Movement", MouseButton::Right, 0).opensMenu);
    const auto before = device.Core().StateVariables();
    EXPECT_FALSE(device.MouseUp("Sh_ACL", MouseButton::Left, 0).opensMenu);
    EXPECT_FALSE(device.MouseMove(Device::kPicture, kLeft).dragsPicture);
    EXPECT_TRUE(device.Core().InGame) << "a release of ACL with no press reset the device";
    EXPECT_EQ(device.Core().StateVariables().size(), before.size());
}

// What a real-time driver relies on: input brings its clock to the present first, and a timer
// the input starts early enough tells it to wake sooner.
TEST(Device, InputBringsTheClockToThePresentAndAnEarlierRunIsTold) {
    Rig rig;
    Device& device = rig.Make();
    std::vector<std::string> told;
    Scheduler& timers = device.Clockwork();
    timers.toPresent = [&] { told.push_back("present"); };
    timers.onEarlierDue = [&](Millis due) { told.push_back("due " + std::to_string(due)); };
    device.MouseDown("Puls_Time", MouseButton::Left, {1, 1}, kLeft);
    device.MouseUp("Puls_Time", MouseButton::Left, 0);
    EXPECT_EQ(told, (std::vector<std::string>{"present", "present", "due 1"}));
}

} // namespace
} // namespace kb

namespace kb {
namespace {

// The rules every frontend takes from the device: how a late wake-up comes to the present (each
// overdue timer once; each at its own millisecond while a game is recorded or replayed, in the
// trace's words), and when a menu key may open the menu.
TEST(DeviceRules, ALateWakeUpRunsEachTimerOnceUnlessTheRunIsRecorded) {
    for (const bool recorded : {false, true}) {
        Rig rig;
        Device& device = rig.Make();
        device.MouseDown("Puls_GameA", MouseButton::Left, {9, 5}, kLeft);
        device.MouseUp("Puls_GameA", MouseButton::Left, 0);
        if (recorded) device.RunEachAtItsMillisecond();
        std::vector<std::string> trace;
        device.Clockwork().onRun = [&](const Timer& t) {
            if (const auto line = device.TraceLine(t)) trace.push_back(*line);
        };
        const Millis from = device.Timers().Now();
        device.CatchUpTo(from + 3000);
        ASSERT_FALSE(trace.empty());
        const std::string atTheEnd = "timer @" + std::to_string(from + 3000) + " ";
        const auto late = std::count_if(trace.begin(), trace.end(), [&](const std::string& line) {
            return line.starts_with(atTheEnd);
        });
        std::set<std::string> timers;
        for (const std::string& line : trace) timers.insert(line.substr(line.rfind(' ') + 1));
        const auto runs = static_cast<long>(trace.size());
        if (recorded) {
            // Runs at their own milliseconds, a timer many times over.
            EXPECT_LT(late, runs);
            EXPECT_LT(static_cast<long>(timers.size()), runs);
        } else {
            // Every overdue timer once, at the wake-up.
            EXPECT_EQ(late, runs);
            EXPECT_EQ(static_cast<long>(timers.size()), runs);
        }
        EXPECT_EQ(device.Timers().Now(), from + 3000);
    }
}

TEST(DeviceRules, AMenuKeyOpensNothingWhileTheFrontPanelOrAMouseButtonIsHeld) {
    Rig rig;
    Device& device = rig.Make();
    EXPECT_TRUE(device.MenuKeyMayOpen(0));
    EXPECT_FALSE(device.MenuKeyMayOpen(kRight));
    device.PanelKeyDown(PanelButton::Time);
    EXPECT_FALSE(device.MenuKeyMayOpen(0));
    device.PanelKeyUp(PanelButton::Time);
    EXPECT_TRUE(device.MenuKeyMayOpen(0));
}

} // namespace
} // namespace kb
