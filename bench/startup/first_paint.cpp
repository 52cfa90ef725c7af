// first-paint: starts a program and tells how long its first window took to be drawn whole.
//
//   first-paint WINDOW-NAME PROGRAM [ARG...]
//
// prints "MS KB": the milliseconds from the program's exec to the last change of the named
// window's pixels before 200 ms of stillness, and the program's peak resident memory (VmHWM) at
// that moment. The window's pixels are read with XGetImage every 2 ms from the moment it maps.
// The program is ended afterwards. Meant for a display with no window manager (Xvfb), where a
// top-level window is a child of the root window.
#include "x_window.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using kb::bench::Pixels;
using kb::bench::WindowName;

constexpr double kStillnessMs = 200;
constexpr double kPollMs = 2;
constexpr double kGiveUpMs = 20000;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Waits up to `ms` for X events, then takes the ones that came.
void WaitForEvents(Display* display, double ms) {
    if (XPending(display) == 0) {
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(ms) > 0 ? static_cast<int>(ms) : 1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first-paint WINDOW-NAME PROGRAM [ARG...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    Display* display = kb::bench::OpenWatchingMaps();
    if (display == nullptr) {
        std::fprintf(stderr, "first-paint: cannot open the display\n");
        return 2;
    }

    const double start = NowMs();
    const pid_t pid = kb::bench::StartChild(argv + 2);
    if (pid < 0) {
        std::perror("first-paint: fork");
        return 2;
    }

    const auto fail = [&](const char* why) {
        std::fprintf(stderr, "first-paint: %s\n", why);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    };

    // The named window's map.
    Window window = None;
    while (window == None) {
        if (NowMs() - start > kGiveUpMs) return fail("the window never mapped");
        if (waitpid(pid, nullptr, WNOHANG) == pid) return fail("the program ended first");
        WaitForEvents(display, 10);
        while (window == None && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && WindowName(display, event.xmap.window) == wanted)
                window = event.xmap.window;
        }
    }

    // Its pixels, until they stand still.
    std::vector<char> last;
    double lastChange = NowMs();
    for (;;) {
        const double now = NowMs();
        if (auto pixels = Pixels(display, window); pixels && *pixels != last) {
            last = std::move(*pixels);
            lastChange = now;
        }
        if (!last.empty() && now - lastChange >= kStillnessMs) break;
        if (now - start > kGiveUpMs) return fail("the window never stood still");
        const double next = now + kPollMs - NowMs();
        if (next > 0) usleep(static_cast<useconds_t>(next * 1000));
    }
    const long peak = PeakResidentKb(pid);

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %ld\n", lastChange - start, peak);
    return 0;
}
