// What a recording says of the mouse: each press and release once, a release the window never
// saw (a drag the desktop took over) let go of before the next press, and nothing more.
#include "device/device.h"
#include "device/recorder.h"
#include "fake_sound_library.h"
#include "memory_store.h"
#include "synthetic_pictures.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kb {
namespace {

constexpr MouseButtons kLeft = ButtonBit(MouseButton::Left);
constexpr MouseButtons kRight = ButtonBit(MouseButton::Right);

// A device wired to a recorder whose output goes into a list of lines. The constructor starts the
// recorder last, once the device exists and the clock is attached to it.
struct RecorderRig {
    RecorderRig() {
        // The device is given the recorder's clock, not the rig's own, so its clock readings go
        // through the recorder.
        device =
            std::make_unique<Device>(test::SyntheticPictures(), sound, recorder.Clock(), store);
        clock.Attach(device->Clockwork());
        recorder.Start(*device);
    }
    // Moves the device's time on by ms from where it stands now, without really waiting.
    void Wait(Millis ms) { device->Clockwork().AdvanceTo(device->Timers().Now() + ms); }
    // The recorded lines of the mouse, from the start on.
    std::vector<std::string> MouseLines() const {
        // The prefix includes the space, so just the lines whose first word is "mouse" are kept,
        // in the order they were recorded.
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.starts_with("mouse ")) kept.push_back(line);
        return kept;
    }
    test::FakeSoundLibrary sound{true};
    test::MemoryStore store;
    VirtualWallClock clock;
    std::vector<std::string> lines;
    // Declared after clock and lines, since it is built from the one and writes to the other, and
    // before device, which is therefore destroyed first.
    Recorder recorder{clock, [this](const std::string& line) { lines.push_back(line); }};
    std::unique_ptr<Device> device;
};

struct MouseCase {
    const char* name;
    std::function<void(RecorderRig&)> input;
    std::vector<std::string> recorded;
};

// GoogleTest finds this by the type's namespace and prints the case's name in a failure instead of
// its raw bytes.
void PrintTo(const MouseCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordedMouse : public ::testing::TestWithParam<MouseCase> {};

TEST_P(RecordedMouse, EachPressAndReleaseOnce) {
    RecorderRig rig;
    GetParam().input(rig);
    EXPECT_EQ(rig.MouseLines(), GetParam().recorded);
}

// A whole click with nothing else held: the mask at the press holds just this button, and at the
// release it is empty.
void Click(RecorderRig& rig, std::string_view control, MouseButton button, Point at) {
    rig.device->MouseDown(control, button, at, ButtonBit(button));
    rig.Wait(100);
    rig.device->MouseUp(control, button, 0);
    rig.Wait(300);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RecordedMouse,
    ::testing::Values(
        MouseCase{"TwoClicks",
                  [](RecorderRig& r) {
                      // Two identical clicks must give four lines; equal presses are not merged
                      // into one.
                      Click(r, "Puls_GameA", MouseButton::Left, {9, 5});
                      Click(r, "Puls_GameA", MouseButton::Left, {9, 5});
                  },
                  {"mouse down gamea left 9 5", "mouse up gamea left", "mouse down gamea left 9 5",
                   "mouse up gamea left"}},
        MouseCase{"ClicksOfTwoControlsAndTwoButtons",
                  [](RecorderRig& r) {
                      Click(r, "Puls_Time", MouseButton::Left, {4, 4});
                      // The recording has its own short names: kPicture becomes "base", Puls_Time
                      // "time" and Sh_ACL "acl". A press carries its point, a release does not.
                      Click(r, Device::kPicture, MouseButton::Right, {40, 50});
                      Click(r, "Sh_ACL", MouseButton::Left, {2, 3});
                  },
                  {"mouse down time left 4 4", "mouse up time left", "mouse down base right 40 50",
                   "mouse up base right", "mouse down acl left 2 3", "mouse up acl left"}},
        MouseCase{"APressWhileAnotherIsHeld",
                  [](RecorderRig& r) {
                      r.device->MouseDown("Puls_GameB", MouseButton::Left, {9, 5}, kLeft);
                      // The mask still holds the left button, so GAME B's press is not taken as
                      // lost and no release is written for it before its own arrives.
                      r.device->MouseDown("Sh_ACL", MouseButton::Right, {1, 1}, kLeft | kRight);
                      r.device->MouseUp("Sh_ACL", MouseButton::Right, kLeft);
                      r.device->MouseUp("Puls_GameB", MouseButton::Left, 0);
                  },
                  {"mouse down gameb left 9 5", "mouse down acl right 1 1", "mouse up acl right",
                   "mouse up gameb left"}},
        MouseCase{"ADragTheDesktopTookOver",
                  [](RecorderRig& r) {
                      // The release went to the desktop: the next press finds nothing held.
                      r.device->MouseDown(Device::kPicture, MouseButton::Left, {40, 60}, kLeft);
                      r.Wait(500);
                      // Three calls give four lines. The left button goes down again with no
                      // release seen since the first press, so "mouse up base left" is written
                      // before the new press.
                      Click(r, "Puls_GameA", MouseButton::Left, {9, 5});
                  },
                  {"mouse down base left 40 60", "mouse up base left", "mouse down gamea left 9 5",
                   "mouse up gamea left"}}),
    [](const ::testing::TestParamInfo<MouseCase>& info) { return info.param.name; });

} // namespace
} // namespace kb
