#pragma once

#include "device/pad_mapping.h"

#include <atomic>
#include <functional>
#include <thread>

namespace kb {

// Game controllers through SDL2's game-controller API, on a thread of their own ("kb-pads"),
// told as the device's actions (PadMapping). Any controller SDL knows works, including one
// plugged in while the program runs; one pulled out releases what it held.
//
// The thread sleeps in poll() and costs nothing while no pad is touched: it watches /dev/input
// for devices that come and go, and keeps its own reading end of each open controller's event
// device, only to be woken when the controller reports; SDL reads its own and says what
// changed. SDL's HIDAPI drivers are left out (unless SDL_JOYSTICK_HIDAPI asks for them): they
// read controllers that report hundreds of times a second whether touched or not, where the
// kernel's event devices report changes only.
class SdlPads {
public:
    // Called on the pads' thread.
    using Sink = std::function<void(const PadAction&)>;

    explicit SdlPads(Sink sink);
    ~SdlPads();
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;

    // Makes the thread look at the controllers now: for one with no event device to wake it
    // (SDL's virtual joysticks).
    void Wake();

private:
    struct Controllers;
    void Run();

    Sink sink_;
    int wake_ = -1; // an eventfd: Wake, and the end
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace kb
