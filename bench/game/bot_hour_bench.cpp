// A virtual hour of Game B played by the bot, games back to back: the whole game core on the
// virtual clock, with a sound library that plays nothing.
#include "game/bot.h"
#include "game/game_core.h"
#include "memory_store.h"
#include "synthetic_pictures.h"
#include "time/scheduler.h"
#include "time/virtual_wall_clock.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace {

class SilentLibrary final : public kb::SoundLibrary {
public:
    void Init(int, int, unsigned) override {}
    void SetOutput(int) override {}
    kb::SampleHandle Sample_Load(int, const std::string&, unsigned, int) override {
        return ++last_;
    }
    void PlaySound(int, kb::SampleHandle) override {}
    void StopSound(int) override {}
    void Sample_Free(kb::SampleHandle) override {}
    void Close() override {}

private:
    kb::SampleHandle last_ = 0;
};

constexpr kb::Millis kHour = 3600LL * 1000;

// The argument is the player's skill in percent.
void BM_VirtualHourOfGameB(benchmark::State& state) {
    const double skill = static_cast<double>(state.range(0)) / 100.0;
    long long games = 0;
    long long runs = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto timers = std::make_unique<kb::Scheduler>();
        kb::VirtualWallClock clock(timers.get());
        SilentLibrary library;
        kb::test::MemoryStore store;
        auto core =
            std::make_unique<kb::GameCore>(kb::test::SyntheticPictures(), library, clock, *timers);
        core->FormCreate(store);
        core->Sound.SoundOn = true;
        core->Sound.CaricaSuoni(1, [] {});
        kb::Bot bot(*core, seed++, skill);
        bot.PlayGameA(false);
        bool wasInGame = false;
        timers->afterRun = [&](const kb::Timer&) {
            ++runs;
            if (wasInGame && !core->InGame) ++games;
            wasInGame = core->InGame;
        };
        state.ResumeTiming();

        kb::PlayUntil(*timers, bot, kHour);

        state.PauseTiming();
        core.reset();
        timers.reset();
        state.ResumeTiming();
    }
    // Virtual seconds per real second, and what an hour held.
    state.counters["virtual/real"] = benchmark::Counter(
        static_cast<double>(kHour / 1000), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["games ended"] =
        benchmark::Counter(static_cast<double>(games), benchmark::Counter::kAvgIterations);
    state.counters["timer runs"] =
        benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_VirtualHourOfGameB)
    ->Arg(50)
    ->Arg(90)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// What the process holds in memory now, in MB.
double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024 / 1e6; // ru_maxrss is in KiB
}

// The bot playing Game B for the argument's minutes of virtual time with no window taking the
// screen's changes, as in the simulator and the soak: the memory held at the end must not depend
// on how long it played. Run shortest first, so that a run's growth is not hidden in memory an
// earlier one gave back.
void BM_HeadlessMemory(benchmark::State& state) {
    const kb::Millis length = state.range(0) * 60 * 1000;
    double growth = 0;
    double atEnd = 0;
    for (auto _ : state) {
        const double before = ResidentMb();
        auto timers = std::make_unique<kb::Scheduler>();
        kb::VirtualWallClock clock(timers.get());
        SilentLibrary library;
        kb::test::MemoryStore store;
        auto core =
            std::make_unique<kb::GameCore>(kb::test::SyntheticPictures(), library, clock, *timers);
        core->FormCreate(store);
        core->Sound.SoundOn = true;
        core->Sound.CaricaSuoni(1, [] {});
        kb::Bot bot(*core, 1, 0.9);
        bot.PlayGameA(false);
        kb::PlayUntil(*timers, bot, length);
        atEnd = ResidentMb();
        growth = atEnd - before;
        core.reset();
        timers.reset();
    }
    state.counters["RSS MB"] = atEnd;
    state.counters["RSS growth MB"] = growth;
    state.counters["peak RSS MB"] = PeakResidentMb();
}
BENCHMARK(BM_HeadlessMemory)
    ->ArgName("virtual_minutes")
    ->Arg(1)
    ->Arg(60)
    ->Arg(600)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
