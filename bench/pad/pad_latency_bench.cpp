// How long a pad's press takes to reach the game: from the pad's change to the device's key-down
// or key-up on the main thread, through the program's own path (the SDL module's pads thread,
// woken as an event device wakes it; the hand-over to the main thread; the device), with the
// program showing the clock on the real-time driver. One of SDL's virtual pads stands for the
// controller: its A button is pressed and released COUNT times, 3 to 12 ms apart.
// usage: bench-pad-latency [COUNT]
#include "app/main_window.h"
#include "app/pad_link.h"
#include "app/program.h"
#include "app/realtime_driver.h"
#include "app/splash_form.h"
#include "app/system_wall_clock.h"
#include "device/input_watcher.h"
#include "silent_sound_library.h"
#include "virtual_pad.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The moment each key-down and key-up reaches the device, in order.
class Arrivals final : public kb::InputWatcher {
public:
    explicit Arrivals(std::size_t count) { at.reserve(count); }
    void Begin() override {}
    void Done() override {}
    void KeyDown(int) override { at.push_back(Clock::now()); }
    void KeyUp(int) override { at.push_back(Clock::now()); }
    void KeyRepeat(int) override {}
    void MouseDown(std::string_view, kb::MouseButton, int, int, unsigned) override {}
    void MouseUp(std::string_view, kb::MouseButton) override {}
    void Play(kb::LauncherActions::SoundChoice) override {}
    void ResetHiscores() override {}
    void KeyRepeatSet(std::optional<kb::GameKeys::Repeat>) override {}
    void Closing() override {}
    std::vector<Clock::time_point> at;
};

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 2000;

    kb::bench::SilentSoundLibrary sound;
    kb::SystemWallClock wallClock;
    kb::Program program(sound, wallClock, kb::DesktopServices::Real());
    kb::TForm1& form1 = program.Form1();
    kb::RealtimeDriver driver(program.Timers(), [&form1] { form1.Settle(); });
    program.Device().FirstActivation();
    program.SplashForm().hide();
    form1.show();
    driver.Rearm();
    Arrivals arrivals(count);
    program.Device().Watch(&arrivals);

    kb::test::VirtualPad pad;
    kb::PadLink link(
        program.Device(), [&form1] { form1.Settle(); }, [] { return true; });
    if (!pad.Plugged() || !link.Start(KB_SDL_MODULE)) return 1;

    std::vector<Clock::time_point> changed(count);
    std::atomic<bool> done{false};
    std::thread presser([&] {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> gap(3000, 12000);
        // The pads' thread has opened the pad by then.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < count; ++i) {
            changed[i] = Clock::now();
            pad.Button(SDL_CONTROLLER_BUTTON_A, i % 2 == 0);
            link.Wake();
            std::this_thread::sleep_for(std::chrono::microseconds(gap(random)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        done = true;
    });
    QTimer finish;
    QObject::connect(&finish, &QTimer::timeout, [&] {
        if (done) app.quit();
    });
    finish.start(100);
    app.exec();
    presser.join();

    if (arrivals.at.size() != changed.size()) {
        std::fprintf(stderr, "%zu changes, %zu keys reached the device\n", changed.size(),
                     arrivals.at.size());
        return 1;
    }
    std::vector<double> latency;
    for (std::size_t i = 0; i < changed.size(); ++i)
        latency.push_back(Ms(arrivals.at[i] - changed[i]));
    std::sort(latency.begin(), latency.end());
    const auto at = [&](double q) {
        return latency[static_cast<std::size_t>(q * (latency.size() - 1))];
    };
    std::printf("pad to key: %zu changes; p50 %.3f ms, p99 %.3f ms, max %.3f ms\n", latency.size(),
                at(0.5), at(0.99), latency.back());
    return 0;
}
