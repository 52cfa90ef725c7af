// play-to-device: starts the program, clicks the launcher's PLAY and tells what the press costs.
//
//   play-to-device IDLE-SECONDS PROGRAM [ARG...]
//
// prints "PLAY_MS RSS_KB HWM_KB CORE_PERCENT WAKEUPS_PER_S PLAY_RSS_KB PLAY_HWM_KB":
// - PLAY_MS: from the release of the mouse button over PLAY to the last change of the device
//   window's pixels before 200 ms of stillness (read every millisecond; the device window cannot
//   be read while it lies off the screen, before PLAY);
// - RSS_KB, HWM_KB: the program's resident memory and its peak, one second after that;
// - CORE_PERCENT, WAKEUPS_PER_S: after IDLE-SECONDS more with nothing touched, the CPU time of
//   all the program's threads over ten seconds (schedstat, in ns) as a share of one core, and
//   the context switches of all its threads a second (each one is a thread woken up, or taken
//   off the processor);
// - PLAY_RSS_KB, PLAY_HWM_KB: the resident memory and its peak three seconds after a click on
//   Game A, its start sound and the intro's first notes played; with KB_BENCH_SMAPS=PATH, the
//   program's /proc/PID/smaps then is copied to PATH.
// The stored sound mode (XDG_CONFIG_HOME) picks what PLAY opens; the program is started in the
// working folder. Meant for a display with no window manager (Xvfb). The click goes through the
// XTEST extension, loaded at run time so that building this needs no more than Xlib.
#include "thread_totals.h"
#include "x_window.h"

#include <dirent.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kb::bench::Pixels;
using kb::bench::WindowName;

constexpr double kStillnessMs = 200;
constexpr double kGiveUpMs = 20000;
constexpr const char* kLauncher = "About Kerno - Brevo...";
constexpr const char* kDevice = "Kerno (Brevo) Simulator";
// The middle of PLAY, in the launcher's own coordinates.
constexpr int kPlayX = 102 + 32, kPlayY = 368 + 12;
// The middle of Game A, in the device's.
constexpr int kGameAX = 175 + 9, kGameAY = 446 + 5;
constexpr int kSampleSeconds = 10;

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The time of the last change of the window's pixels before they stood still, or a negative
// number if they never did.
double LastChange(Display* display, Window window, double giveUpAt) {
    std::vector<char> last;
    double lastChange = -1;
    for (;;) {
        const double now = NowMs();
        if (auto pixels = Pixels(display, window); pixels && *pixels != last) {
            last = std::move(*pixels);
            lastChange = now;
        }
        if (lastChange >= 0 && now - lastChange >= kStillnessMs) return lastChange;
        if (now > giveUpAt) return -1;
        usleep(1000);
    }
}

long StatusKb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

// Where the memory of a game lies, for comparing one run with another: a copy of the program's
// smaps, to PATH.
void KeepSmaps(pid_t pid, const std::string& path) {
    std::ifstream from("/proc/" + std::to_string(pid) + "/smaps");
    std::ofstream(path) << from.rdbuf();
}

using kb::bench::ThreadTotals;

ThreadTotals Totals(pid_t pid) {
    return kb::bench::Totals("/proc/" + std::to_string(pid));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: play-to-device IDLE-SECONDS PROGRAM [ARG...]\n");
        return 2;
    }
    const int idleSeconds = std::atoi(argv[1]);
    void* xtest = dlopen("libXtst.so.6", RTLD_NOW);
    using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
    using FakeButton = int (*)(Display*, unsigned, Bool, unsigned long);
    auto fakeMotion =
        xtest ? reinterpret_cast<FakeMotion>(dlsym(xtest, "XTestFakeMotionEvent")) : nullptr;
    auto fakeButton =
        xtest ? reinterpret_cast<FakeButton>(dlsym(xtest, "XTestFakeButtonEvent")) : nullptr;
    if (fakeMotion == nullptr || fakeButton == nullptr) {
        std::fprintf(stderr, "play-to-device: no libXtst.so.6\n");
        return 2;
    }
    Display* display = kb::bench::OpenWatchingMaps();
    if (display == nullptr) {
        std::fprintf(stderr, "play-to-device: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);

    const double start = NowMs();
    const pid_t pid = kb::bench::StartChild(argv + 2);
    const auto fail = [&](const char* why) {
        std::fprintf(stderr, "play-to-device: %s\n", why);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    };

    Window launcher = None, device = None;
    while (launcher == None || device == None) {
        if (NowMs() - start > kGiveUpMs) return fail("the windows never mapped");
        if (waitpid(pid, nullptr, WNOHANG) == pid) return fail("the program ended first");
        if (XPending(display) == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 10);
        }
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify) continue;
            const std::string name = WindowName(display, event.xmap.window);
            if (name == kLauncher) launcher = event.xmap.window;
            if (name == kDevice) device = event.xmap.window;
        }
    }
    if (LastChange(display, launcher, start + kGiveUpMs) < 0)
        return fail("the launcher never stood still");

    int x = 0, y = 0;
    Window child = None;
    XTranslateCoordinates(display, launcher, root, kPlayX, kPlayY, &x, &y, &child);
    fakeMotion(display, -1, x, y, CurrentTime);
    fakeButton(display, 1, True, CurrentTime);
    XSync(display, False);
    usleep(50'000);
    const double clicked = NowMs();
    fakeButton(display, 1, False, CurrentTime);
    XFlush(display);
    const double drawn = LastChange(display, device, clicked + kGiveUpMs);
    if (drawn < 0) return fail("the device never stood still on the screen");

    sleep(1);
    const long rss = StatusKb(pid, "VmRSS");
    const long hwm = StatusKb(pid, "VmHWM");
    sleep(static_cast<unsigned>(idleSeconds));
    const ThreadTotals before = Totals(pid);
    const double from = NowMs();
    sleep(kSampleSeconds);
    const ThreadTotals after = Totals(pid);
    const double seconds = (NowMs() - from) / 1e3;

    XTranslateCoordinates(display, device, root, kGameAX, kGameAY, &x, &y, &child);
    fakeMotion(display, -1, x, y, CurrentTime);
    fakeButton(display, 1, True, CurrentTime);
    XSync(display, False);
    usleep(100'000);
    fakeButton(display, 1, False, CurrentTime);
    XSync(display, False);
    sleep(3);
    const long playRss = StatusKb(pid, "VmRSS");
    const long playHwm = StatusKb(pid, "VmHWM");
    if (const char* keep = std::getenv("KB_BENCH_SMAPS"); keep != nullptr && *keep != '\0')
        KeepSmaps(pid, keep);

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %ld %ld %.3f %.1f %ld %ld\n", drawn - clicked, rss, hwm,
                (after.cpuNs - before.cpuNs) / 1e9 / seconds * 100,
                (after.switches - before.switches) / seconds, playRss, playHwm);
    return 0;
}
