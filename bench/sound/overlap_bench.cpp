// Whether every sound of a long game is heard whole through the sound server: 2 000 plays of four
// samples, a new one every 26 to 40 ms, so that three or four sound at once while no sample is
// played again before its last play has ended. Each sample is a steady level of its own, 1024,
// 2048, 4096 or 8192, so that what the sink's monitor gives back (through parec, with
// KB_SOUND_MONITOR naming it) tells at every frame which of them sound. Each one's runs of frames
// are then counted and measured: a play dropped is a run missing, a sound cut (the stream running
// dry, say) a run broken in two or shorter than the sample.

#include "sound/mixing_sound_library.h"

#include "../../tests/settings/temp_folder.h"
#include "../../tests/sound/wav_file.h"
#include "piped_tool.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr int kSampleFrames = kRate / 10;
constexpr int kSamples = 4;
constexpr int kPlays = 2000;
constexpr int kStep = 1024;
// The server's resampling rings for a few frames at each step; a real gap lasts a quantum or more.
constexpr int kBlip = 20;

// A 16-bit mono WAV file of one steady level.
std::string SteadyWav(std::int16_t level) {
    kb::test::WavSpec spec;
    spec.frames = kSampleFrames;
    std::string bytes = kb::test::MakeWavFile(spec);
    const std::size_t data = bytes.size() - static_cast<std::size_t>(kSampleFrames) * 2;
    for (int f = 0; f < kSampleFrames; ++f) std::memcpy(&bytes[data + 2 * f], &level, 2);
    return bytes;
}

// The monitor's left channel at kRate, all of it, read on a thread of its own.
class Recording {
public:
    explicit Recording(const std::string& source) {
        const kb::bench::PipedTool parec =
            kb::bench::StartPiped(kb::bench::ParecArguments(source, kRate), STDOUT_FILENO);
        pid_ = parec.pid;
        fd_ = parec.fd;
        if (pid_ > 0) reader_ = std::thread([this] { Read(); });
    }
    ~Recording() { Stop(); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    bool Hearing() {
        const std::lock_guard lock(mutex_);
        return !left_.empty();
    }
    std::vector<std::int16_t> Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        const std::lock_guard lock(mutex_);
        return left_;
    }

private:
    void Read() {
        std::int16_t buffer[2 * 1024];
        std::size_t pending = 0;
        for (;;) {
            const ssize_t n =
                read(fd_, reinterpret_cast<char*>(buffer) + pending, sizeof buffer - pending);
            if (n <= 0) return;
            pending += static_cast<std::size_t>(n);
            const std::size_t frames = pending / 4;
            {
                const std::lock_guard lock(mutex_);
                for (std::size_t f = 0; f < frames; ++f) left_.push_back(buffer[2 * f]);
            }
            std::memmove(buffer, reinterpret_cast<char*>(buffer) + frames * 4,
                         pending - frames * 4);
            pending -= frames * 4;
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::vector<std::int16_t> left_;
};

// The runs of frames in which sample `bit` sounds, as lengths; gaps and runs shorter than kBlip
// are the resampling's ringing, not sound.
std::vector<int> Runs(const std::vector<std::int16_t>& left, int bit) {
    std::vector<int> runs;
    int run = 0, gap = 0;
    for (const std::int16_t level : left) {
        const int sounding = (std::max(0, (level + kStep / 2) / kStep) >> bit) & 1;
        if (sounding) {
            if (run == 0 || gap >= kBlip) {
                if (run >= kBlip) runs.push_back(run);
                run = 0;
            }
            run += gap < kBlip ? gap : 0;
            gap = 0;
            ++run;
        } else if (run > 0) {
            ++gap;
        }
    }
    if (run >= kBlip) runs.push_back(run);
    return runs;
}

void BM_TwoThousandOverlappingPlays(benchmark::State& state) {
    const char* source = std::getenv("KB_SOUND_MONITOR");
    if (source == nullptr || *source == '\0')
        return state.SkipWithError("no KB_SOUND_MONITOR: nothing to hear the sounds with");
    kb::test::TempFolder folder;
    kb::MixingSoundLibrary library;
    library.Init(kRate, 64, 0);
    std::array<kb::SampleHandle, kSamples> samples{};
    for (int i = 0; i < kSamples; ++i) {
        const auto path = folder / ("Level" + std::to_string(i) + ".wav");
        kb::test::WriteBytes(path, SteadyWav(static_cast<std::int16_t>(kStep << i)));
        samples[static_cast<std::size_t>(i)] = library.Sample_Load(-1, path.string(), 0x2000, 0);
        if (samples[static_cast<std::size_t>(i)] == 0) return state.SkipWithError("no sample");
    }
    for (auto _ : state) {
        Recording recording(source);
        for (int i = 0; i < 200 && !recording.Hearing(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!recording.Hearing()) return state.SkipWithError("the server's monitor gave nothing");
        std::minstd_rand random(2026);
        std::uniform_int_distribution<int> gap(26, 40);
        auto next = std::chrono::steady_clock::now();
        for (int n = 0; n < kPlays; ++n) {
            library.PlaySound(-1, samples[static_cast<std::size_t>(n % kSamples)]);
            next += std::chrono::milliseconds(gap(random));
            std::this_thread::sleep_until(next);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const std::vector<std::int16_t> heard = recording.Stop();
        int runs = 0, cut = 0, shortest = kSampleFrames * 10, longest = 0;
        for (int bit = 0; bit < kSamples; ++bit) {
            for (const int length : Runs(heard, bit)) {
                ++runs;
                shortest = std::min(shortest, length);
                longest = std::max(longest, length);
                if (length < kSampleFrames - kBlip) ++cut;
            }
        }
        state.counters["plays"] = kPlays;
        state.counters["heard"] = runs;
        state.counters["cut"] = cut;
        state.counters["shortest_frames"] = shortest;
        state.counters["longest_frames"] = longest;
    }
    state.counters["underflows"] = library.ServerUnderflows();
    state.SetLabel("driver " + library.OutputDriver());
}

BENCHMARK(BM_TwoThousandOverlappingPlays)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
