// A game played with a controller: SDL's virtual joysticks stand for the pads, read by the pads'
// own thread as real ones are, with no input device and no display; what the thread tells is
// handed to a device on the virtual clock, as the program hands it on its main thread.
#include "device/accessible_text.h"
#include "device/device.h"
#include "fake_sound_library.h"
#include "game/key_codes.h"
#include "memory_store.h"
#include "pads/sdl_pads.h"
#include "settings/setting_names.h"
#include "synthetic_pictures.h"
#include "time/virtual_wall_clock.h"
#include "virtual_pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace kb {
namespace {

using test::VirtualPad;

class PadSession : public ::testing::Test {
protected:
    PadSession() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        store.WriteInteger(setting::HiScoreARead, 234);
        device = std::make_unique<Device>(test::SyntheticPictures(), sound, clock, store);
        clock.Attach(device->Clockwork());
        device->SetKeyRepeat(GameKeys::Repeat{500, 33});
    }
    ~PadSession() override {
        pads.reset();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // Changes a pad, wakes the pads' thread, and hands the device the `n` actions it tells.
    // Waiting for them is no timing: the thread answers as soon as it has read the pad.
    template <typename Change> std::deque<PadAction> Pad(Change change, std::size_t n) {
        change();
        pads->Wake();
        std::unique_lock lock(toldLock);
        const bool all =
            toldChanged.wait_for(lock, std::chrono::seconds(10), [&] { return told.size() >= n; });
        EXPECT_TRUE(all) << "the pads' thread told " << told.size() << " of " << n << " actions";
        std::deque<PadAction> actions;
        actions.swap(told);
        lock.unlock();
        for (const PadAction& a : actions) device->Pad(a);
        return actions;
    }
    void Advance(Millis ms) {
        Scheduler& timers = device->Clockwork();
        timers.AdvanceTo(timers.Now() + ms);
    }
    const GameCore& Core() const { return device->Core(); }
    bool Lit(const char* name) const { return Core().Segments[name].Visible(); }

    test::FakeSoundLibrary sound{true};
    test::MemoryStore store;
    VirtualWallClock clock;
    std::unique_ptr<Device> device;
    std::mutex toldLock;
    std::condition_variable toldChanged;
    std::deque<PadAction> told;
    std::unique_ptr<SdlPads> pads = std::make_unique<SdlPads>([this](const PadAction& a) {
        const std::lock_guard lock(toldLock);
        told.push_back(a);
        toldChanged.notify_all();
    });
};

TEST_F(PadSession, StartsAGameMovesTheDogHoldsAndRepeatsAndStrikes) {
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();

    // Start held shows Game A's best score; its release starts the game.
    Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_START, true); }, 1);
    EXPECT_EQ(ReadoutText(Core()), "Best score 234");
    EXPECT_FALSE(Core().InGame);
    Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_START, false); }, 1);
    EXPECT_TRUE(Core().InGame);
    EXPECT_EQ(Core().GameMode, DeviceMode::GameA);
    for (int i = 0; i < 300 && !Core().ControlsOn; ++i) Advance(100);
    ASSERT_TRUE(Core().ControlsOn);
    ASSERT_EQ(Core().KernoPos, 2);

    // The d-pad held right: one jump (600 ms in the air at this stage), then the keys' own
    // repeat, every 33 ms after 500, as a held key: the first one after the landing jumps again.
    Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, 1);
    Advance(599);
    EXPECT_EQ(Core().KernoPos, 2);
    Advance(1);
    EXPECT_EQ(Core().KernoPos, 3);
    Advance(31);
    EXPECT_TRUE(Core().ControlsOn);
    Advance(1);
    EXPECT_FALSE(Core().ControlsOn) << "the repeat at 632 ms jumps again";
    // Released: one key-up, and no further jump off the end.
    const auto up = Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); }, 1);
    EXPECT_EQ(up.front().kind, PadAction::Kind::KeyUp);
    Advance(2000);
    EXPECT_EQ(Core().KernoPos, 4);
    EXPECT_EQ(Core().MissCount, 0);

    // The stick back left, then A strikes, and B cannot strike again until both are up.
    Pad([&] { pad.StickX(-32768); }, 1);
    Pad([&] { pad.StickX(0); }, 1);
    Advance(600);
    EXPECT_EQ(Core().KernoPos, 3);
    Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_A, true); }, 1);
    EXPECT_FALSE(Core().HammerArmed);
    EXPECT_FALSE(Lit("Puls_Hit"));
    Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_B, true); }, 1);
    Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_A, false); }, 1);
    EXPECT_TRUE(device->Keys().Held(vk::Control));
    Pad([&] { pad.Button(SDL_CONTROLLER_BUTTON_B, false); }, 1);
    EXPECT_TRUE(Core().HammerArmed);
    EXPECT_TRUE(Lit("Puls_Hit"));
}

TEST_F(PadSession, APadPluggedInMidHoldWorksAtOnceAndOnePulledOutReleasesItsHold) {
    VirtualPad first;
    Pad([&] { first.Button(SDL_CONTROLLER_BUTTON_BACK, true); }, 1);
    Pad([&] { first.Button(SDL_CONTROLLER_BUTTON_BACK, false); }, 1);
    ASSERT_EQ(Core().GameMode, DeviceMode::GameB);
    for (int i = 0; i < 300 && !Core().ControlsOn; ++i) Advance(100);
    ASSERT_TRUE(Core().ControlsOn);

    // The first pad holds left; a second one comes in meanwhile and is read at once.
    Pad([&] { first.StickX(-30000); }, 1);
    EXPECT_TRUE(device->Keys().Held(vk::Left));
    VirtualPad second;
    Pad([&] { second.Button(SDL_CONTROLLER_BUTTON_A, true); }, 1);
    EXPECT_TRUE(device->Keys().Held(vk::Control));

    // The first pad pulled out while left is held: its key-up comes, and no repeat after it,
    // which would have run the dog off the end.
    const auto released = Pad([&] { first.Unplug(); }, 1);
    EXPECT_EQ(released.front(), (PadAction{PadAction::Kind::KeyUp, vk::Left, PanelButton::GameA,
                                           released.front().source}));
    EXPECT_FALSE(device->Keys().Held(vk::Left));
    Advance(3000);
    EXPECT_EQ(Core().KernoPos, 1);
    EXPECT_EQ(Core().MissCount, 0);
    // The second pad is unaffected: its strike is still held.
    EXPECT_TRUE(device->Keys().Held(vk::Control));
    Pad([&] { second.Button(SDL_CONTROLLER_BUTTON_A, false); }, 1);
    EXPECT_FALSE(device->Keys().Held(vk::Control));
}

} // namespace
} // namespace kb
