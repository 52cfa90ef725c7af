// How long a play request takes to reach the mixed output: from Suona to the first mix buffer
// that carries the sample, as the layer's mix observer sees it on SDL's audio thread. The output
// buffer bounds it (256 frames at 22050 Hz, 11.6 ms) while the output is open; the first sound
// after a quiet spell also waits for the output to open. On SDL's silent output the pacing is the
// same as a card's.
// And what the layer costs while nothing plays, after a quiet spell: the CPU time and the
// context switches of every thread of the process over ten seconds.

#include "sound/sample_bank.h"
#include "sound/sdl_sound_library.h"

#include "../../tests/settings/temp_folder.h"
#include "../../tests/sound/wav_file.h"
#include "thread_totals.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

constexpr int kMixRate = 22050;
constexpr auto kBufferPeriod =
    std::chrono::microseconds(1'000'000 * kb::SdlSoundLibrary::kOutputFrames / kMixRate);

using Clock = std::chrono::steady_clock;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// The timed sample alone, or summed with the other, gives values the other alone never does.
constexpr std::int16_t kTimedAmplitude = 1111;
constexpr std::int16_t kOtherAmplitude = 8000;

// Written by SDL's audio thread, read by the benchmark's.
std::atomic<std::int64_t> gFirstSoundAt{0};

// Runs on SDL's audio thread, whose stack is small: nothing here but a scan and a store.
void OnMixed(const std::int16_t* samples, int frames) {
    const bool sound = std::any_of(samples, samples + 2 * frames, [](std::int16_t s) {
        return s != 0 && s != kOtherAmplitude && s != -kOtherAmplitude;
    });
    if (!sound) return;
    std::int64_t none = 0;
    gFirstSoundAt.compare_exchange_strong(none, Now(), std::memory_order_release);
}

template <typename Done> bool WaitFor(Done done) {
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

// The bank over the real layer, in a folder of two samples, for as long as it lives.
class Rig {
public:
    Rig() {
        // The timed sample is told from the others by its amplitude.
        kb::test::WriteBytes(folder_ / "SOUND" / "Chance.wav",
                             kb::test::MakeWav(kb::test::kWavRate / 10, kOtherAmplitude));
        kb::test::WriteBytes(folder_ / "SOUND" / "Jump.wav",
                             kb::test::MakeWav(kb::test::kWavRate / 10, kTimedAmplitude));
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
        bank.SoundOn = true;
        loaded = bank.CaricaSuoni(1, [] {});
        library.ObserveMix(OnMixed);
    }
    ~Rig() {
        library.ObserveMix(nullptr);
        bank.LiberaSuoni();
        std::filesystem::current_path(previous_);
    }

    kb::test::TempFolder folder_;
    std::filesystem::path previous_;
    kb::SdlSoundLibrary library;
    kb::SampleBank bank{library};
    bool loaded = false;
};

// One request, `before` run just ahead of it: its delay to the output in seconds, or a negative
// number if it never got there.
template <typename Before> double TimePlay(Rig& rig, Before before) {
    rig.bank.Silenzio();
    before();
    gFirstSoundAt.store(0);
    const std::int64_t requested = Now();
    rig.bank.Suona(rig.bank.SndJump);
    if (!WaitFor([] { return gFirstSoundAt.load(std::memory_order_acquire) != 0; })) return -1;
    return static_cast<double>(gFirstSoundAt.load() - requested) * 1e-9;
}

void Report(benchmark::State& state, std::vector<double> delaysMs, kb::SdlSoundLibrary& library) {
    if (!delaysMs.empty()) {
        std::sort(delaysMs.begin(), delaysMs.end());
        state.counters["max_ms"] = delaysMs.back();
        state.counters["p99_ms"] = delaysMs[delaysMs.size() * 99 / 100];
        state.counters["median_ms"] = delaysMs[delaysMs.size() / 2];
    }
    state.SetLabel("driver " + library.OutputDriver());
}

// A sound that follows another within a second, as in a game: the output is open, and the
// request meets it at any moment of its cycle.
void BM_PlayWithinASecondOfAnother(benchmark::State& state) {
    Rig rig;
    if (!rig.loaded) return state.SkipWithError("the sample folder did not load");
    std::vector<double> delaysMs;
    std::minstd_rand random(2026);
    std::uniform_int_distribution<int> gap(0, 1000);
    rig.bank.Suona(rig.bank.SndChance);
    for (auto _ : state) {
        const double seconds = TimePlay(rig, [&] {
            rig.bank.Suona(rig.bank.SndChance);
            std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
        });
        if (seconds < 0) return state.SkipWithError("the sample never reached the output");
        state.SetIterationTime(seconds);
        delaysMs.push_back(seconds * 1e3);
    }
    Report(state, std::move(delaysMs), rig.library);
}

BENCHMARK(BM_PlayWithinASecondOfAnother)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

// The first sound after a long silence: the output was closed after its quiet spell, and the
// request opens it again.
void BM_FirstPlayAfterASilence(benchmark::State& state) {
    Rig rig;
    if (!rig.loaded) return state.SkipWithError("the sample folder did not load");
    std::vector<double> delaysMs;
    std::minstd_rand random(2026);
    std::uniform_int_distribution<int> spread(0, static_cast<int>(kBufferPeriod.count()));
    for (auto _ : state) {
        const double seconds = TimePlay(rig, [&] {
            rig.library.CloseOutputIfQuiet(Clock::now() + kb::SdlSoundLibrary::kQuietSpell);
            std::this_thread::sleep_for(std::chrono::microseconds(spread(random)));
        });
        if (seconds < 0) return state.SkipWithError("the sample never reached the output");
        if (rig.library.OutputDriver().empty())
            return state.SkipWithError("the output did not open");
        state.SetIterationTime(seconds);
        delaysMs.push_back(seconds * 1e3);
    }
    Report(state, std::move(delaysMs), rig.library);
}

BENCHMARK(BM_FirstPlayAfterASilence)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

using kb::bench::ThreadTotals;

// Over the threads alive now, the process's own included.
ThreadTotals Totals() {
    return kb::bench::Totals("/proc/self");
}

// The layer open, the samples loaded, one sound played and ended, then nothing for the quiet
// spell and a second: ten seconds of what that costs, as at the clock between games. The
// benchmark's own thread sleeps throughout and adds a switch or two.
void BM_IdleAfterAQuietSpell(benchmark::State& state) {
    Rig rig;
    if (!rig.loaded) return state.SkipWithError("the sample folder did not load");
    rig.bank.Suona(rig.bank.SndJump);
    WaitFor([&] { return rig.library.Playing() == 0; });
    std::this_thread::sleep_for(kb::SdlSoundLibrary::kQuietSpell + std::chrono::seconds(1));
    constexpr auto kSpell = std::chrono::seconds(10);
    for (auto _ : state) {
        const ThreadTotals before = Totals();
        std::this_thread::sleep_for(kSpell);
        const ThreadTotals after = Totals();
        const double seconds = std::chrono::duration<double>(kSpell).count();
        state.SetIterationTime((after.cpuNs - before.cpuNs) * 1e-9);
        state.counters["core_percent"] = (after.cpuNs - before.cpuNs) * 1e-9 / seconds * 100;
        state.counters["wakeups_per_s"] = (after.switches - before.switches) / seconds;
    }
    state.counters["output_open"] = rig.library.OutputOpen() ? 1 : 0;
}

BENCHMARK(BM_IdleAfterAQuietSpell)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
