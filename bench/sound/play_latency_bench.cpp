// How long a play request takes to reach the mixed output: from Suona to the first mix buffer
// that carries the sample, as seen by SDL_mixer's post-mix hook. The output buffer bounds it
// (256 frames at 22050 Hz, 11.6 ms); on SDL's silent output the pacing is the same as a card's.
// Each request meets the output as the game's first sound after a quiet spell does: paused.
// And what the open output costs while nothing plays: the process's CPU time over five seconds.

#include "sound/sample_bank.h"
#include "sound/sdl_sound_library.h"

#include "../../tests/settings/temp_folder.h"
#include "../../tests/sound/wav_file.h"

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include <time.h>

namespace {

constexpr int kMixRate = 22050;
constexpr auto kBufferPeriod =
    std::chrono::microseconds(1'000'000 * kb::SdlSoundLibrary::kOutputFrames / kMixRate);

using Clock = std::chrono::steady_clock;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Written by SDL's audio thread, read by the benchmark's.
std::atomic<std::int64_t> gFirstSoundAt{0};

// Runs on SDL's audio thread, whose stack is small: nothing here but a scan and a store.
void SDLCALL OnMixed(void* /*udata*/, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(std::int16_t));
    const bool sound = std::any_of(samples, samples + count, [](std::int16_t s) { return s != 0; });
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

void BM_SuonaToMixBuffer(benchmark::State& state) {
    kb::test::TempFolder folder;
    for (const char* name : {"Chance", "Jump"}) {
        kb::test::WriteBytes(folder / "SOUND" / (std::string(name) + ".wav"),
                             kb::test::MakeWav(kb::test::kWavRate / 2));
    }
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());

    kb::SdlSoundLibrary library;
    kb::SampleBank bank(library);
    bank.SoundOn = true;
    if (!bank.CaricaSuoni(1, [] {})) {
        state.SkipWithError("the sample folder did not load");
        std::filesystem::current_path(previous);
        return;
    }
    Mix_SetPostMix(OnMixed, nullptr);

    std::vector<double> delaysMs;
    std::minstd_rand random(2026);
    std::uniform_int_distribution<int> spread(0, static_cast<int>(kBufferPeriod.count()));
    for (auto _ : state) {
        // Start from an output that has gone quiet: paused since the last stop, for a buffer's
        // time at least.
        bank.Silenzio();
        if (!WaitFor([&] { return library.OutputPaused(); })) {
            state.SkipWithError("the output did not pause");
            break;
        }
        std::this_thread::sleep_for(kBufferPeriod);
        gFirstSoundAt.store(0);
        // The game asks at any moment of the output's cycle, not just after a mix: spread the
        // requests over one buffer period so that the figures are those of a real run.
        std::this_thread::sleep_for(std::chrono::microseconds(spread(random)));

        const std::int64_t requested = Now();
        bank.Suona(bank.SndJump);
        if (!WaitFor([] { return gFirstSoundAt.load(std::memory_order_acquire) != 0; })) {
            state.SkipWithError("the sample never reached the output");
            break;
        }
        const double seconds = static_cast<double>(gFirstSoundAt.load() - requested) * 1e-9;
        state.SetIterationTime(seconds);
        delaysMs.push_back(seconds * 1e3);
    }

    Mix_SetPostMix(nullptr, nullptr);
    if (!delaysMs.empty()) {
        std::sort(delaysMs.begin(), delaysMs.end());
        state.counters["max_ms"] = delaysMs.back();
        state.counters["p99_ms"] = delaysMs[delaysMs.size() * 99 / 100];
        state.counters["median_ms"] = delaysMs[delaysMs.size() / 2];
    }
    state.SetLabel(std::string("driver ") + SDL_GetCurrentAudioDriver());
    bank.LiberaSuoni();
    std::filesystem::current_path(previous);
}

BENCHMARK(BM_SuonaToMixBuffer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The whole process's CPU time while the output is open, the samples loaded and nothing plays:
// SDL's audio thread is all that runs.
void BM_IdleOutputCpu(benchmark::State& state) {
    kb::test::TempFolder folder;
    kb::test::WriteBytes(folder / "SOUND" / "Jump.wav", kb::test::MakeWav(kb::test::kWavRate / 50));
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    kb::SdlSoundLibrary library;
    library.Init(kMixRate, 64, 0);
    const kb::SampleHandle jump =
        library.Sample_Load(kb::SoundLibrary::kAnyFreeSlot, "SOUND/Jump.wav", 0, 0);
    // One sound played and ended, as between two games.
    library.PlaySound(kb::SoundLibrary::kAnyFreeChannel, jump);
    WaitFor([] { return Mix_Playing(-1) == 0; });
    constexpr auto kSpell = std::chrono::seconds(5);
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        std::this_thread::sleep_for(kSpell);
        const double cpu = ProcessCpuSeconds() - before;
        state.SetIterationTime(cpu);
        state.counters["core_percent"] = cpu / std::chrono::duration<double>(kSpell).count() * 100;
    }
    state.counters["paused"] = library.OutputPaused() ? 1 : 0;
    state.SetLabel(std::string("driver ") + SDL_GetCurrentAudioDriver());
    library.Close();
    std::filesystem::current_path(previous);
}

BENCHMARK(BM_IdleOutputCpu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
