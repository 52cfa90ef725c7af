// How long a play request takes to reach the mixed output: from Suona to the first mix buffer
// that carries the sample, as seen by SDL_mixer's post-mix hook. The output buffer bounds it
// (256 frames at 22050 Hz, 11.6 ms); on SDL's silent output the pacing is the same as a card's.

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

namespace {

constexpr int kMixRate = 22050;

using Clock = std::chrono::steady_clock;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// Written by SDL's audio thread, read by the benchmark's.
std::atomic<std::int64_t> gFirstSoundAt{0};
std::atomic<std::int64_t> gSilentBuffers{0};

// Runs on SDL's audio thread, whose stack is small: nothing here but a scan and two stores.
void SDLCALL OnMixed(void* /*udata*/, Uint8* stream, int length) {
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    const int count = length / static_cast<int>(sizeof(std::int16_t));
    const bool sound = std::any_of(samples, samples + count, [](std::int16_t s) { return s != 0; });
    if (!sound) {
        gSilentBuffers.fetch_add(1, std::memory_order_relaxed);
        return;
    }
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
    std::uniform_int_distribution<int> spread(0, 1'000'000 * kb::SdlSoundLibrary::kOutputFrames /
                                                     kMixRate);
    for (auto _ : state) {
        // Start from an output that has gone quiet: a buffer mixed wholly after the last stop.
        bank.Silenzio();
        const std::int64_t silentBefore = gSilentBuffers.load();
        if (!WaitFor([&] { return gSilentBuffers.load() >= silentBefore + 2; })) {
            state.SkipWithError("the output stopped mixing");
            break;
        }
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

} // namespace

BENCHMARK_MAIN();
