// How close to their due time the timers run on the real-time driver, and what keeping them
// costs: timers at the game's usual step lengths run for a few seconds of real time; each run's
// lateness (the time it ran minus the time it fell due) is noted.
// usage: bench-realtime-driver [SECONDS]
#include "app/realtime_driver.h"

#include <QCoreApplication>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    kb::Scheduler scheduler;
    kb::RealtimeDriver driver(scheduler, {});
    std::vector<long long> lateness;
    // The step lengths of a game in progress: the tick, the birds' marks, the hammer, the
    // struck note, the landing, the clock.
    for (int interval : {475, 300, 150, 350, 600, 1000, 271, 440}) {
        auto last = std::make_shared<kb::Millis>(0);
        scheduler
            .Add("t", interval,
                 [&, last, interval] {
                     lateness.push_back(scheduler.Now() - (*last + interval));
                     *last = scheduler.Now();
                 })
            .SetEnabled(true);
    }
    driver.Rearm();
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    app.exec();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double cpuMs = usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 +
                         usage.ru_stime.tv_sec * 1e3 + usage.ru_stime.tv_usec / 1e3;
    std::sort(lateness.begin(), lateness.end());
    const auto at = [&](double q) {
        return lateness[std::min(lateness.size() - 1,
                                 static_cast<std::size_t>(q * lateness.size()))];
    };
    std::printf("runs %zu over %d s: lateness p50 %lld ms, p99 %lld ms, max %lld ms; CPU %.1f ms "
                "(%.2f %% of one core)\n",
                lateness.size(), seconds, at(0.5), at(0.99), lateness.back(), cpuMs,
                cpuMs / (seconds * 10.0));
    return 0;
}
