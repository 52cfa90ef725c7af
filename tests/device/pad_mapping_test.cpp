// A game controller as the game's keys and front panel: what each control means, the stick's
// dead zone and hysteresis, a pad pulled out, and the device taking a pad's actions beside the
// keyboard's and the mouse's.
#include "device/device.h"
#include "device/pad_mapping.h"
#include "fake_sound_library.h"
#include "game/key_codes.h"
#include "memory_store.h"
#include "synthetic_pictures.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kb {
namespace {

using Kind = PadAction::Kind;

std::string Describe(const PadAction& a) {
    const char* kinds[] = {"key down ", "key up ", "panel down ", "panel up "};
    std::string text = kinds[static_cast<int>(a.kind)];
    if (a.kind == Kind::KeyDown || a.kind == Kind::KeyUp)
        text += std::to_string(a.code);
    else
        text += HotspotOf(a.button);
    return text;
}

std::vector<std::string> Describe(const PadMapping::Actions& actions) {
    std::vector<std::string> out;
    for (const PadAction& a : actions) out.push_back(Describe(a));
    return out;
}

TEST(PadMapping, EachButtonIsAKeyOrAFrontPanelButtonPressedOnceAndReleasedOnce) {
    struct Case {
        PadControl control;
        const char* down;
        const char* up;
    };
    const Case cases[] = {
        {PadControl::DpadLeft, "key down 37", "key up 37"},
        {PadControl::DpadRight, "key down 39", "key up 39"},
        {PadControl::South, "key down 17", "key up 17"},
        {PadControl::East, "key down 17", "key up 17"},
        {PadControl::Start, "panel down Puls_GameA", "panel up Puls_GameA"},
        {PadControl::Back, "panel down Puls_GameB", "panel up Puls_GameB"},
        {PadControl::RightShoulder, "panel down Puls_Time", "panel up Puls_Time"},
    };
    for (const Case& c : cases) {
        PadMapping pads;
        using Texts = std::vector<std::string>;
        EXPECT_EQ(Describe(pads.Set(0, c.control, 1)), Texts{c.down}) << c.down;
        // A pad that reports the same state again (a second pad's event, a resent report).
        EXPECT_EQ(Describe(pads.Set(0, c.control, 1)), Texts{}) << c.down;
        const PadMapping::Actions up = pads.Set(0, c.control, 0);
        EXPECT_EQ(Describe(up), Texts{c.up}) << c.down;
        EXPECT_EQ(up.at[0].source, PadSource(0, c.control));
        EXPECT_EQ(Describe(pads.Set(0, c.control, 0)), Texts{}) << c.down;
    }
}

// The stick's path, one value after another, and what each step asks.
TEST(PadMapping, TheStickPressesPastHalfAndLetsGoBelowThirtyPercent) {
    struct Step {
        int value;
        std::vector<std::string> actions;
    };
    const Step path[] = {
        {-16000, {}},                           // within the dead zone
        {-16384, {"key down 37"}},              // half way
        {-9830, {}},                            // held above 30 %: no chatter back to rest
        {-12000, {}},                           // and no second press on the way out again
        {-9829, {"key up 37"}},                 // below 30 %
        {-12000, {}},                           // between the two: still at rest
        {32767, {"key down 39"}},               // right
        {-32768, {"key up 39", "key down 37"}}, // thrown across in one report
        {12000, {"key up 37"}},                 // past the centre, not yet right
        {20000, {"key down 39"}},
        {0, {"key up 39"}},
    };
    PadMapping pads;
    for (const Step& s : path)
        EXPECT_EQ(Describe(pads.Set(3, PadControl::LeftStickX, s.value)), s.actions) << s.value;
}

TEST(PadMapping, APadPulledOutReleasesWhatItHeldAndNoOtherPadsControls) {
    PadMapping pads;
    pads.Set(1, PadControl::LeftStickX, -30000);
    pads.Set(1, PadControl::South, 1);
    pads.Set(1, PadControl::Start, 1);
    pads.Set(2, PadControl::DpadRight, 1);
    std::vector<std::string> released;
    pads.Remove(1, [&](const PadAction& a) { released.push_back(Describe(a)); });
    EXPECT_EQ(released,
              (std::vector<std::string>{"key up 17", "panel up Puls_GameA", "key up 37"}));
    // Plugged in again, it starts from rest; the other pad is untouched.
    EXPECT_EQ(Describe(pads.Set(1, PadControl::South, 1)), std::vector<std::string>{"key down 17"});
    EXPECT_EQ(Describe(pads.Set(2, PadControl::DpadRight, 0)),
              std::vector<std::string>{"key up 39"});
    pads.Remove(7, [&](const PadAction&) { ADD_FAILURE() << "a pad never seen holds nothing"; });
}

struct Rig {
    test::FakeSoundLibrary sound{true};
    test::MemoryStore store;
    VirtualWallClock clock;
    std::unique_ptr<Device> device;
    PadMapping pads;
    Device& Make() {
        device = std::make_unique<Device>(test::SyntheticPictures(), sound, clock, store);
        clock.Attach(device->Clockwork());
        return *device;
    }
    void Pad(int pad, PadControl control, int value) {
        for (const PadAction& a : pads.Set(pad, control, value)) device->Pad(a);
    }
    bool Shown(const char* name) const { return device->Core().Segments[name].Visible(); }
};

// A pad's buttons share the one front panel with the keys and the mouse: a release acts only on
// the press its own control made.
TEST(PadMapping, APadsButtonsHoldTheFrontPanelAsTheKeysDo) {
    struct Case {
        const char* name;
        void (*input)(Rig&);
        bool inGame;
        bool gameAButtonShown;
    };
    const Case cases[] = {
        {"Start pressed and released starts Game A",
         [](Rig& r) {
             r.Pad(0, PadControl::Start, 1);
             r.Pad(0, PadControl::Start, 0);
         },
         true, true},
        {"the keyboard's GAME A release does not let go of the pad's press",
         [](Rig& r) {
             r.Pad(0, PadControl::Start, 1);
             r.device->PanelKeyUp(PanelButton::GameA);
         },
         false, false},
        {"a second pad's Start release does not either",
         [](Rig& r) {
             r.Pad(0, PadControl::Start, 1);
             r.Pad(1, PadControl::Start, 1);
             r.Pad(1, PadControl::Start, 0);
         },
         false, false},
        {"the keyboard's GAME A while the pad holds it is not taken",
         [](Rig& r) {
             r.Pad(0, PadControl::Start, 1);
             r.device->PanelKeyDown(PanelButton::GameA);
             r.device->PanelKeyUp(PanelButton::GameA);
             r.Pad(0, PadControl::Start, 0);
         },
         true, true},
        {"a pad pulled out mid-press releases the button",
         [](Rig& r) {
             r.Pad(0, PadControl::Start, 1);
             r.pads.Remove(0, [&](const PadAction& a) { r.device->Pad(a); });
         },
         true, true},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.Make();
        c.input(rig);
        EXPECT_EQ(rig.device->Core().InGame, c.inGame) << c.name;
        EXPECT_EQ(rig.Shown("Puls_GameA"), c.gameAButtonShown) << c.name;
    }
}

// A and B, and the d-pad beside the stick, are two physical keys of one code: the code is down
// while either is held.
TEST(PadMapping, TwoControlsOfOneKeyHoldItWhileEitherIsHeld) {
    Rig rig;
    Device& device = rig.Make();
    rig.Pad(0, PadControl::South, 1);
    rig.Pad(0, PadControl::East, 1);
    rig.Pad(0, PadControl::South, 0);
    EXPECT_TRUE(device.Keys().Held(vk::Control));
    rig.Pad(0, PadControl::East, 0);
    EXPECT_FALSE(device.Keys().Held(vk::Control));
    rig.Pad(0, PadControl::DpadLeft, 1);
    rig.Pad(0, PadControl::LeftStickX, -32768);
    rig.Pad(0, PadControl::DpadLeft, 0);
    EXPECT_TRUE(device.Keys().Held(vk::Left));
    rig.Pad(0, PadControl::LeftStickX, 0);
    EXPECT_FALSE(device.Keys().Held(vk::Left));
}

} // namespace
} // namespace kb
