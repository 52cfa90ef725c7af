// The scheduler's throughput, and a virtual hour of all fourteen timers at their design
// intervals.
#include "time/scheduler.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

// Timers that re-arm themselves: how many runs a second the scheduler makes.
void BM_SelfRearmingRuns(benchmark::State& state) {
    kb::Scheduler s;
    long long runs = 0;
    const int timers = static_cast<int>(state.range(0));
    for (int i = 0; i < timers; ++i) s.Add("t", 1 + i % 7, [&] { ++runs; }).SetEnabled(true);
    kb::Millis until = 0;
    for (auto _ : state) {
        until += 1000;
        s.AdvanceTo(until);
    }
    state.counters["runs/s"] =
        benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SelfRearmingRuns)->Arg(1)->Arg(14)->Unit(benchmark::kMillisecond);

// Every timer enabled at its design interval for a virtual hour; the runs do nothing, so this
// is the cost of keeping the time itself.
void BM_VirtualHourOfAllTimers(benchmark::State& state) {
    const int intervals[] = {1000, 1, 1, 1, 150, 350, 500, 300, 1, 1, 1, 1, 1700, 300000};
    long long runs = 0;
    for (auto _ : state) {
        kb::Scheduler s;
        for (int interval : intervals) s.Add("t", interval, [&] { ++runs; }).SetEnabled(true);
        s.AdvanceTo(3600LL * 1000);
    }
    state.counters["runs"] =
        benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VirtualHourOfAllTimers)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
