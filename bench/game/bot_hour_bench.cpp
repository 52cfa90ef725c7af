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

#include <cstdint>
#include <fstream>
#include <memory>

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

// The core made ready as the program makes it, with the sound on and nothing heard.
kb::GameCore& Ready(kb::GameCore& core, kb::SampleBank& bank, kb::IntegerStore& store) {
    core.FormCreate(store);
    bank.SoundOn = true;
    bank.CaricaSuoni(1, [] {});
    return core;
}

// A run of the device on the virtual clock, and the bot at its buttons with the given seed and
// skill; the bot looks at the segments the ready core shows.
struct BotRun {
    BotRun(std::uint64_t seed, double skill) : bot(Ready(core, bank, store), seed, skill) {}
    kb::Scheduler timers;
    kb::VirtualWallClock clock{&timers};
    SilentLibrary library;
    kb::SampleBank bank{library};
    kb::test::MemoryStore store;
    kb::GameCore core{kb::test::SyntheticPictures(), bank, clock, timers};
    kb::Bot bot;
};

// The argument is the player's skill in percent.
void BM_VirtualHourOfGameB(benchmark::State& state) {
    const double skill = static_cast<double>(state.range(0)) / 100.0;
    long long games = 0;
    long long runs = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<BotRun>(seed++, skill);
        run->bot.PlayGameA(false);
        bool wasInGame = false;
        run->timers.afterRun = [&](const kb::Timer&) {
            ++runs;
            if (wasInGame && !run->core.InGame) ++games;
            wasInGame = run->core.InGame;
        };
        state.ResumeTiming();

        kb::PlayUntil(run->timers, run->bot, kHour);

        state.PauseTiming();
        run.reset();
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
        auto run = std::make_unique<BotRun>(1, 0.9);
        run->bot.PlayGameA(false);
        kb::PlayUntil(run->timers, run->bot, length);
        atEnd = ResidentMb();
        growth = atEnd - before;
        run.reset();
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
