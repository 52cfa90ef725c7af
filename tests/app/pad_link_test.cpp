// The program's pads: the SDL module's thread reads a controller (SDL's virtual one here), and
// its actions reach the device on the main thread once PLAY has shown it, painted as keys are.
#include "app/pad_link.h"
#include "launcher_steps.h"
#include "program_fixture.h"
#include "virtual_pad.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kb {
namespace {

using test::ClickPlay;
using test::Pick;

class PadLinkTest : public test::ProgramTest {
protected:
    // A button of the pad, and the thread told to look.
    void Button(SDL_GameControllerButton b, bool down) {
        pad.Button(b, down);
        link->Wake();
    }
    // The main thread's events run until `done`; actions are handed over in order, so one seen
    // to arrive means every earlier one has.
    template <typename Done> bool Until(Done done) {
        QElapsedTimer waited;
        waited.start();
        while (!done() && waited.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    test::VirtualPad pad;
    // Stopped before the pad goes.
    std::unique_ptr<PadLink> link;
};

TEST_F(PadLinkTest, APadPlaysOnceTheDeviceIsOnScreen) {
    Program& program = Start();
    // Each handing-over asks whether the device takes input.
    int handed = 0;
    link = std::make_unique<PadLink>(
        program.Device(), [] {},
        [&] {
            ++handed;
            return Form1().OnScreen();
        });
    ASSERT_TRUE(link->Start(KB_SDL_MODULE));
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();

    // Before PLAY, as the window's input, the pad's Start goes nowhere.
    Button(SDL_CONTROLLER_BUTTON_START, true);
    ASSERT_TRUE(Until([&] { return handed == 1; }));
    Button(SDL_CONTROLLER_BUTTON_START, false);
    ASSERT_TRUE(Until([&] { return handed == 2; }));
    Pick(Splash(), TSplashForm::kNoSound);
    ClickPlay(Splash());
    ASSERT_TRUE(Form1().OnScreen());

    // Back pressed: GAME B held; released: Game B starts, and Game A never did.
    Button(SDL_CONTROLLER_BUTTON_BACK, true);
    ASSERT_TRUE(Until([&] { return handed == 3; }));
    EXPECT_FALSE(Form1().Core().Segments["Puls_GameB"].Visible()) << "held down";
    EXPECT_FALSE(Form1().Core().InGame);
    Button(SDL_CONTROLLER_BUTTON_BACK, false);
    ASSERT_TRUE(Until([&] { return Form1().Core().InGame; }));
    EXPECT_EQ(Form1().Core().GameMode, DeviceMode::GameB);
}

TEST_F(PadLinkTest, AModuleWithoutPadsIsSaidAndLeavesTheProgramAsItWas) {
    Program& program = Start();
    link = std::make_unique<PadLink>(
        program.Device(), [] {}, [] { return true; });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(link->Start("/nonexistent/kernobrevo-sdl-sound.so"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("gamepads cannot be read"),
              std::string::npos);
    EXPECT_FALSE(link->Started());
    link->Wake();
}

} // namespace
} // namespace kb
