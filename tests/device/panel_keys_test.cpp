// The front panel from the keyboard: which key is which button, and the one front panel the keys
// share with the mouse.
#include "device/device.h"
#include "device/panel_keys.h"
#include "fake_sound_library.h"
#include "game/key_codes.h"
#include "memory_store.h"
#include "synthetic_pictures.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace kb {
namespace {

// Checks the key table from both sides: the four letters each give their own button, and the keys
// listed as taken give no button and no menu. PanelButtonOfKey returns an optional, so "no button"
// is std::nullopt rather than a special button value.
TEST(PanelKeys, MapFourLettersToTheFourButtonsAndNoKeyTheGameOrTheMenuUses) {
    EXPECT_EQ(PanelButtonOfKey('A'), PanelButton::GameA);
    EXPECT_EQ(PanelButtonOfKey('B'), PanelButton::GameB);
    EXPECT_EQ(PanelButtonOfKey('T'), PanelButton::Time);
    EXPECT_EQ(PanelButtonOfKey('R'), PanelButton::Acl);
    for (const int taken :
         {vk::Control, vk::Left, vk::Right, vk::F1, vk::F2, vk::F3, vk::F4, vk::Escape}) {
        EXPECT_EQ(PanelButtonOfKey(taken), std::nullopt) << taken;
        // The flag is passed as true because it is the wider case: F10 opens the menu only with it
        // set, so a key refused here is refused even with Shift down.
        EXPECT_FALSE(OpensMenu(taken, true)) << taken;
    }
    // Walks the table itself, so a letter added to kPanelKeys later is checked against the menu
    // keys too.
    for (const PanelKey& k : kPanelKeys) EXPECT_FALSE(OpensMenu(k.code, true)) << k.code;
    // The other direction: the keys that open the menu press no front panel button, so one key
    // press cannot mean both.
    EXPECT_EQ(PanelButtonOfKey(vk::Apps), std::nullopt);
    EXPECT_EQ(PanelButtonOfKey(vk::F10), std::nullopt);
    // These are the same names MouseDown and MouseUp take, which is how a key and the mouse come
    // to speak of the same button. ACL's name has a different prefix from the other three.
    EXPECT_EQ(HotspotOf(PanelButton::GameA), "Puls_GameA");
    EXPECT_EQ(HotspotOf(PanelButton::GameB), "Puls_GameB");
    EXPECT_EQ(HotspotOf(PanelButton::Time), "Puls_Time");
    EXPECT_EQ(HotspotOf(PanelButton::Acl), "Sh_ACL");
}

TEST(PanelKeys, TheMenuKeyAndShiftF10OpenTheMenu) {
    EXPECT_TRUE(OpensMenu(vk::Apps, false));
    EXPECT_TRUE(OpensMenu(vk::Apps, true));
    EXPECT_TRUE(OpensMenu(vk::F10, true));
    EXPECT_FALSE(OpensMenu(vk::F10, false));
}

constexpr MouseButtons kLeft = ButtonBit(MouseButton::Left);

// Make must run before Shown, since device is null until then. The device is declared last and so
// destroyed first, while the sound library, store and clock it was given still exist.
struct Rig {
    test::FakeSoundLibrary sound{true};
    test::MemoryStore store;
    VirtualWallClock clock;
    std::unique_ptr<Device> device;
    Device& Make() {
        device = std::make_unique<Device>(test::SyntheticPictures(), sound, clock, store);
        // The two need each other: the device is built with the clock, and the clock can be
        // attached only once the device's Clockwork exists.
        clock.Attach(device->Clockwork());
        return *device;
    }
    // For a button's raised picture, false means the button is shown pressed.
    bool Shown(const char* name) const { return device->Core().Segments[name].Visible(); }
};

// One front panel: one button held at a time, whether a key or the mouse holds it, and a
// release acts only if its own press was taken.
TEST(PanelKeys, ShareTheMousesFrontPanel) {
    struct Case {
        const char* name;
        // A plain function pointer, so a case's lambda cannot capture anything; all it works on
        // comes through the Device.
        void (*input)(Device&);
        bool inGame;           // after the input
        bool gameAButtonShown; // Puls_GameA's raised picture
        bool gameBButtonShown;
    };
    const Case cases[] = {
        {"GAME A's key starts Game A at its release",
         [](Device& d) {
             d.PanelKeyDown(PanelButton::GameA);
             d.PanelKeyUp(PanelButton::GameA);
         },
         true, true, true},
        {"held, it shows the best score and starts nothing",
         [](Device& d) { d.PanelKeyDown(PanelButton::GameA); }, false, false, true},
        {"a second press of the held key is nothing",
         [](Device& d) {
             d.PanelKeyDown(PanelButton::GameA);
             d.PanelKeyDown(PanelButton::GameA);
         },
         false, false, true},
        {"a release with no press is nothing", [](Device& d) { d.PanelKeyUp(PanelButton::GameA); },
         false, true, true},
        {"GAME B's key while GAME A's is held is not taken",
         [](Device& d) {
             // GAME B's press is refused, so its picture stays raised, and its release must not
             // let go of GAME A: no game, A pressed, B raised.
             d.PanelKeyDown(PanelButton::GameA);
             d.PanelKeyDown(PanelButton::GameB);
             d.PanelKeyUp(PanelButton::GameB);
         },
         false, false, true},
        {"the mouse on GAME B while GAME A's key is held is not taken",
         [](Device& d) {
             d.PanelKeyDown(PanelButton::GameA);
             d.MouseDown("Puls_GameB", MouseButton::Left, {5, 5}, kLeft);
             d.MouseUp("Puls_GameB", MouseButton::Left, 0);
         },
         false, false, true},
        {"GAME A's key while the mouse holds GAME B is not taken, nor its release",
         [](Device& d) {
             // The mirror case: the mouse came first, so GAME B stays pressed and GAME A's key
             // changes nothing, at its press or its release.
             d.MouseDown("Puls_GameB", MouseButton::Left, {5, 5}, kLeft);
             d.PanelKeyDown(PanelButton::GameA);
             d.PanelKeyUp(PanelButton::GameA);
         },
         false, true, false},
        {"the mouse's release starts the game its press chose",
         [](Device& d) {
             d.MouseDown("Puls_GameB", MouseButton::Left, {5, 5}, kLeft);
             d.PanelKeyDown(PanelButton::GameA);
             d.MouseUp("Puls_GameB", MouseButton::Left, 0);
             d.PanelKeyUp(PanelButton::GameA);
         },
         true, true, true},
        {"losing the keyboard releases the held key's button, as its release",
         [](Device& d) {
             d.PanelKeyDown(PanelButton::GameA);
             // Counts as the release, so Game A starts here; the real key-up that follows finds no
             // press left to end.
             d.ReleaseKeys();
             d.PanelKeyUp(PanelButton::GameA);
         },
         true, true, true},
    };
    for (const Case& c : cases) {
        // A new rig for each case, because several cases end with a button still held.
        Rig rig;
        Device& device = rig.Make();
        c.input(device);
        EXPECT_EQ(device.Core().InGame, c.inGame) << c.name;
        EXPECT_EQ(rig.Shown("Puls_GameA"), c.gameAButtonShown) << c.name;
        EXPECT_EQ(rig.Shown("Puls_GameB"), c.gameBButtonShown) << c.name;
    }
}

// The other three buttons by their keys, as the mouse works them: TIME held shows the alarm
// time and its release the clock; ACL stops a game and lights every segment.
TEST(PanelKeys, WorkTimeAndAclAsTheMouseDoes) {
    Rig rig;
    Device& device = rig.Make();
    device.PanelKeyDown(PanelButton::Time);
    // The alarm time is 12:00 PM and the reset readout 12:00 AM, so the PM mark tells that the
    // alarm time is on show.
    EXPECT_TRUE(rig.Shown("Im_TimePM"));
    EXPECT_FALSE(rig.Shown("Puls_Time"));
    device.PanelKeyUp(PanelButton::Time);
    EXPECT_TRUE(rig.Shown("Puls_Time"));
    EXPECT_EQ(device.Core().GameMode, DeviceMode::Clock);

    device.PanelKeyDown(PanelButton::GameA);
    device.PanelKeyUp(PanelButton::GameA);
    ASSERT_TRUE(device.Core().InGame);
    device.PanelKeyDown(PanelButton::Acl);
    // ACL stops the game at its press, before any release; the all-lit mode is checked after the
    // release.
    EXPECT_FALSE(device.Core().InGame);
    EXPECT_TRUE(device.PanelKeyHeld());
    device.PanelKeyUp(PanelButton::Acl);
    EXPECT_EQ(device.Core().GameMode, DeviceMode::AllLit);
    EXPECT_FALSE(device.PanelKeyHeld());
}

} // namespace
} // namespace kb
