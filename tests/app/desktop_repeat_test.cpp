// The desktop's key repeat, read from a real display: the script that runs this has set it to a
// 700 ms delay and 20 repeats a second (`xset r rate 700 20` on X, the compositor's keyboard
// settings on Wayland), and the device's held keys repeat so.
#include "app/desktop_repeat.h"
#include "app/main_window.h"
#include "device/device.h"
#include "fake_sound_library.h"
#include "memory_store.h"
#include "synthetic_pictures.h"
#include "time/virtual_wall_clock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

namespace kb {
namespace {

TEST(DesktopRepeat, IsTheDesktopsOwnDelayAndRate) {
    const GameKeys::Repeat repeat = DesktopRepeat();
    EXPECT_EQ(repeat.delay, 700);
    EXPECT_EQ(repeat.every, 50);
}

TEST(DesktopRepeat, IsHowTheDevicesHeldKeysRepeat) {
    test::FakeSoundLibrary sound(true);
    test::MemoryStore store;
    VirtualWallClock clock;
    Device device(test::SyntheticPictures(), sound, clock, store);
    clock.Attach(device.Clockwork());
    TForm1 form1(device, std::nullopt);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, 114, 0, 0);
    QCoreApplication::sendEvent(&form1, &press);
    const Timer& repeat = device.Keys().RepeatTimer();
    ASSERT_TRUE(repeat.Enabled());
    EXPECT_EQ(repeat.Due(), device.Timers().Now() + 700);
    device.Clockwork().AdvanceTo(*repeat.Due());
    EXPECT_EQ(repeat.Interval(), 50);
}

} // namespace
} // namespace kb

int main(int argc, char** argv) {
    // On the platform the script chose: xcb or wayland.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
