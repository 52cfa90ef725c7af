// How long a key takes to reach the screen at each zoom: from an arrow's key event to the
// window's new pixels in the X server (the device's handler, the picture at the zoom redrawn
// where it changed, the window painted and flushed, and a round trip that the server has taken
// it all), with Game B in play on the real-time driver. COUNT arrows at each ZOOM, 40 ms apart
// or as soon as the dog can move again, towards the middle; only those that changed pixels are
// counted.
// Run it under Xvfb (key_to_pixels_bench.sh does).
// usage: bench-key-to-pixels [COUNT [ZOOM...]]
#include "app/main_window.h"
#include "app/program.h"
#include "app/realtime_driver.h"
#include "app/splash_form.h"
#include "app/system_wall_clock.h"
#include "device/zoom.h"
#include "silent_sound_library.h"
#include "widget_input.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Xlib's own header would turn the toolkit's event names into its macros.
extern "C" int XSync(Display* display, int discard);

namespace {

using kb::bench::Click;
using kb::bench::Key;
using kb::bench::RunFor;

using Clock = std::chrono::steady_clock;

// Counts the window's paints.
class Paints final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

double Percentile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0;
    return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(q * sorted.size()))];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    std::vector<std::string> zooms;
    for (int i = 2; i < argc; ++i) zooms.emplace_back(argv[i]);
    if (zooms.empty()) zooms = {"1", "2.75"};
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11) {
        std::fprintf(stderr, "%s: runs on X only\n", argv[0]);
        return 2;
    }

    kb::bench::SilentSoundLibrary sound;
    kb::SystemWallClock wallClock;
    kb::Program program(sound, wallClock, kb::DesktopServices::Real());
    kb::TForm1& form1 = program.Form1();
    kb::RealtimeDriver driver(program.Timers(), [&form1] { form1.Settle(); });
    program.Device().FirstActivation();
    program.SplashForm().hide();
    form1.availableArea = [] { return QRect(0, 0, 8000, 8000); };
    form1.ComeOnScreen({0, 0});
    driver.Rearm();
    Paints paints;
    form1.installEventFilter(&paints);

    for (const std::string& text : zooms) {
        const auto factor = kb::zoom::Parse(text);
        if (!factor) {
            std::fprintf(stderr, "%s: no zoom %s\n", argv[0], text.c_str());
            return 2;
        }
        form1.SetZoom(*factor);
        std::vector<double> ms;
        int keys = 0;
        while (keys < count) {
            if (!form1.Core().InGame || !form1.Core().ControlsOn) {
                if (!form1.Core().InGame) Click(form1.HotspotNamed("Puls_GameB"));
                RunFor(20);
                continue;
            }
            // Towards the middle, never off an end (a miss, which takes the controls away).
            const int arrow = form1.Core().KernoPos <= 2 ? Qt::Key_Right : Qt::Key_Left;
            const int before = paints.count;
            const auto t0 = Clock::now();
            Key(form1, QEvent::KeyPress, arrow);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            XSync(x11->display(), 0);
            const auto t1 = Clock::now();
            Key(form1, QEvent::KeyRelease, arrow);
            ++keys;
            if (paints.count != before)
                ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            RunFor(40);
        }
        std::sort(ms.begin(), ms.end());
        std::printf("zoom %-5s %4d x %4d: %zu of %d arrows changed pixels; key to pixels p50 "
                    "%.3f ms, p99 %.3f ms, max %.3f ms\n",
                    text.c_str(), form1.width(), form1.height(), ms.size(), count,
                    Percentile(ms, 0.5), Percentile(ms, 0.99), ms.empty() ? 0.0 : ms.back());
        std::fflush(stdout);
    }
    return 0;
}
