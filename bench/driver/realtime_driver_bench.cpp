// How close to their due time the timers run on the real-time driver, and what keeping them
// costs, in three parts of SECONDS each:
//   timers  eight timers at the game's usual step lengths, alone on the driver;
//   peer    the same eight timers as plain toolkit timers, each on its own;
//   game    the whole program with Game B in play (after its intro, from 99 points, so that the
//           stage-bonus scene comes in), a simple player pressing the arrows and CTRL through
//           the window's key events;
//   clock   the whole program showing the clock between games.
// For each part: the timer runs and the wake-ups that made them; how late each such wake-up came
// after the earliest run it was armed for (p50, p99, max); the process's CPU time as a share of
// one core; how often the driver's timer fired (the early ends of long waits included) and how
// often the main thread woke at all (its voluntary context switches; in the game part the
// player's own ten a second among them).
// PADS says what the program's game-controller reader does meanwhile: off (not started, the
// figures of a program before it had one), idle (started, as from PLAY on, with no pad
// connected), pad (started, with one of SDL's virtual pads connected and left untouched).
// ZOOM, when given, shows the device at that size (as + and - do) and on screen, as PLAY puts
// it there, so that the game and the clock parts include drawing it; without it the window
// stays as before PLAY and draws nothing.
// The program's parts need a display: run it under Xvfb (realtime_driver_bench.sh does).
// usage: bench-realtime-driver [SECONDS [off|idle|pad [ZOOM]]]
#include "app/main_window.h"
#include "app/pad_link.h"
#include "app/program.h"
#include "app/realtime_driver.h"
#include "app/splash_form.h"
#include "app/system_wall_clock.h"
#include "device/zoom.h"
#include "device_access.h"
#include "silent_sound_library.h"
#include "virtual_pad.h"
#include "widget_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using kb::bench::Click;
using kb::bench::Key;
using kb::bench::RunFor;

double CpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
           usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
}

// The main thread's voluntary context switches: each is a sleep it woke from.
long MainThreadSleeps() {
    std::ifstream status("/proc/thread-self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("voluntary_ctxt_switches:"))
            return std::atol(line.c_str() + line.find(':') + 1);
    return 0;
}

// The q-quantile of sorted nanoseconds, in ms; 0 for none.
double PercentileMs(const std::vector<qint64>& sortedNs, double q) {
    if (sortedNs.empty()) return 0.0;
    return sortedNs[std::min(sortedNs.size() - 1, static_cast<std::size_t>(q * sortedNs.size()))] /
           1e6;
}

// What the driver does over one part.
class Measure {
public:
    Measure(kb::RealtimeDriver& driver, kb::Scheduler& timers) : driver_(driver) {
        driver.onWake = [this](kb::Millis due, qint64 nowNs) {
            if (on_) lateNs_.push_back(nowNs - due * 1'000'000);
        };
        timers.onRun = [this](const kb::Timer&) { runs_ += on_ ? 1 : 0; };
    }

    void Run(const char* part, int seconds) {
        lateNs_.clear();
        runs_ = 0;
        const double cpu0 = CpuMs();
        const long sleeps0 = MainThreadSleeps();
        const long wakeUps0 = driver_.WakeUps();
        const auto t0 = std::chrono::steady_clock::now();
        on_ = true;
        RunFor(seconds * 1000);
        on_ = false;
        const double wallMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        const double cpu = CpuMs() - cpu0;
        const long sleeps = MainThreadSleeps() - sleeps0;
        const long wakeUps = driver_.WakeUps() - wakeUps0;
        std::sort(lateNs_.begin(), lateNs_.end());
        const auto at = [&](double q) { return PercentileMs(lateNs_, q); };
        const double s = wallMs / 1e3;
        std::printf("%-6s %ld runs in %zu wake-ups for runs; lateness p50 %.3f ms, p99 %.3f ms, "
                    "max %.3f ms; CPU %.1f ms in %.1f s = %.3f %% of one core; the driver woke "
                    "%.1f/s, the main thread %.1f/s\n",
                    part, runs_, lateNs_.size(), at(0.5), at(0.99),
                    lateNs_.empty() ? 0.0 : lateNs_.back() / 1e6, cpu, s, 100.0 * cpu / wallMs,
                    wakeUps / s, sleeps / s);
        std::fflush(stdout);
    }

private:
    kb::RealtimeDriver& driver_;
    bool on_ = false;
    std::vector<qint64> lateNs_;
    long runs_ = 0;
};

// Every tenth of a second: to the column whose note stands lowest in reach (row 4, else row
// 3), and a stroke when the dog is under a note in row 4; a new Game B when a game has ended.
class Player {
public:
    explicit Player(kb::TForm1& form1) : form1_(form1) {
        tick_.setTimerType(Qt::CoarseTimer);
        QObject::connect(&tick_, &QTimer::timeout, [this] { Act(); });
    }
    void Start() { tick_.start(100); }
    void Stop() {
        tick_.stop();
        if (ctrlDown_) Key(form1_, QEvent::KeyRelease, Qt::Key_Control);
        ctrlDown_ = false;
    }

private:
    void Act() {
        const kb::GameCore& core = form1_.Core();
        if (ctrlDown_) {
            Key(form1_, QEvent::KeyRelease, Qt::Key_Control);
            ctrlDown_ = false;
            return;
        }
        if (!core.InGame) {
            Click(form1_.HotspotNamed("Puls_GameB"));
            return;
        }
        if (!core.ControlsOn) return;
        int target = 0;
        for (int row : {4, 3}) {
            for (int c = 1; c <= 4 && !target; ++c)
                if (core.Segments.NoteSeg[c][row]->Visible()) target = c;
            if (target) break;
        }
        if (!target) return;
        if (target == core.KernoPos) {
            if (core.Segments.NoteSeg[target][4]->Visible() && core.HammerArmed) {
                Key(form1_, QEvent::KeyPress, Qt::Key_Control);
                ctrlDown_ = true;
            }
            return;
        }
        const int arrow = target < core.KernoPos ? Qt::Key_Left : Qt::Key_Right;
        Key(form1_, QEvent::KeyPress, arrow);
        Key(form1_, QEvent::KeyRelease, arrow);
    }

    kb::TForm1& form1_;
    QTimer tick_;
    bool ctrlDown_ = false;
};

// Eight timers at the game's step lengths, on a driver of their own.
void TimersAlone(int seconds) {
    kb::Scheduler scheduler;
    kb::RealtimeDriver driver(scheduler, {});
    Measure measure(driver, scheduler);
    for (int interval : {475, 300, 150, 350, 600, 1000, 271, 440})
        scheduler.Add("t", interval, {}).SetEnabled(true);
    driver.Rearm();
    measure.Run("timers", seconds);
}

// The peer: the same eight timers as plain toolkit timers, each on its own, for the wake-ups and
// the CPU time they cost; lateness is each run's distance from its period's end.
void PlainTimersPeer(int seconds) {
    std::vector<std::unique_ptr<QTimer>> timers;
    std::vector<qint64> lateNs;
    QElapsedTimer clock;
    clock.start();
    bool on = true;
    for (int interval : {475, 300, 150, 350, 600, 1000, 271, 440}) {
        auto t = std::make_unique<QTimer>();
        t->setTimerType(Qt::PreciseTimer);
        t->setInterval(interval);
        QObject::connect(t.get(), &QTimer::timeout, [&, interval, k = qint64(0)]() mutable {
            ++k;
            if (on) lateNs.push_back(clock.nsecsElapsed() - k * interval * 1'000'000);
        });
        t->start();
        timers.push_back(std::move(t));
    }
    const double cpu0 = CpuMs();
    const long sleeps0 = MainThreadSleeps();
    RunFor(seconds * 1000);
    on = false;
    const double s = clock.elapsed() / 1e3;
    const double cpu = CpuMs() - cpu0;
    const long sleeps = MainThreadSleeps() - sleeps0;
    std::sort(lateNs.begin(), lateNs.end());
    const auto at = [&](double q) { return PercentileMs(lateNs, q); };
    std::printf("peer   %zu runs of eight plain timers; lateness p50 %.3f ms, p99 %.3f ms, max "
                "%.3f ms; CPU %.1f ms in %.1f s = %.3f %% of one core; the main thread woke "
                "%.1f/s\n",
                lateNs.size(), at(0.5), at(0.99), lateNs.empty() ? 0.0 : lateNs.back() / 1e6, cpu,
                s, 100.0 * cpu / (s * 1e3), sleeps / s);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::string pads = argc > 2 ? argv[2] : "off";
    const std::optional<double> zoom =
        argc > 3 ? kb::zoom::Parse(argv[3]) : std::optional<double>();
    if ((pads != "off" && pads != "idle" && pads != "pad") || (argc > 3 && !zoom)) {
        std::fprintf(stderr, "usage: %s [SECONDS [off|idle|pad [ZOOM]]]\n", argv[0]);
        return 2;
    }

    TimersAlone(seconds);
    PlainTimersPeer(seconds);

    // The program as main() builds it, the device on screen and the launcher done with.
    kb::bench::SilentSoundLibrary sound;
    kb::SystemWallClock wallClock;
    kb::DesktopServices desktop = kb::DesktopServices::Real();
    kb::Program program(sound, wallClock, desktop);
    kb::TForm1& form1 = program.Form1();
    kb::RealtimeDriver driver(program.Timers(), [&form1] { form1.Settle(); });
    program.Device().FirstActivation(); // the launcher has had its turn
    program.SplashForm().hide();
    if (zoom) {
        form1.availableArea = [] { return QRect(0, 0, 8000, 8000); };
        form1.SetZoom(*zoom);
        form1.ComeOnScreen({0, 0});
        std::printf("zoom   %s: the device on screen, %d x %d\n", argv[3], form1.width(),
                    form1.height());
    } else {
        form1.move(0, 0);
        form1.show();
    }
    form1.activateWindow();
    driver.Rearm();
    Measure measure(driver, program.Timers());

    kb::PadLink link(
        program.Device(), [&form1] { form1.Settle(); }, [] { return true; });
    std::optional<kb::test::VirtualPad> pad;
    if (pads == "pad") pad.emplace();
    if (pads != "off" && !link.Start(KB_SDL_MODULE)) return 1;
    link.Wake();
    std::printf("pads   %s%s\n", pads.c_str(), pad ? ": one virtual pad, untouched" : "");

    // Game B, measured once its intro is over.
    Player player(form1);
    player.Start();
    RunFor(7500);
    // A few points short of a hundred, so that the part takes in the stage-bonus scene too.
    kb::test::DeviceAccess::Core(program.Device()).Score = 99;
    measure.Run("game", seconds);
    player.Stop();
    const kb::GameCore& core = form1.Core();
    std::printf("       (Game B by then: score %d, stage %d, %d misses, %s)\n", core.Score,
                core.Stage, core.MissCount, core.InGame ? "in play" : "over");

    // The clock: reset, then TIME pressed and released.
    Click(form1.HotspotNamed("Sh_ACL"));
    Click(form1.HotspotNamed("Puls_Time"));
    RunFor(1500);
    measure.Run("clock", seconds);
    return 0;
}
