// How long a play request takes to reach the mixed output: from Suona to the first mix buffer
// that carries the sample, as the layer's mix observer sees it on SDL's audio thread. The output
// buffer bounds it (256 frames at 22050 Hz, 11.6 ms) while the output is open; the first sound
// after a quiet spell also waits for the output to open. On SDL's silent output the pacing is the
// same as a card's.
// With KB_SOUND_MONITOR naming a PulseAudio source that hears the output (the monitor of the
// sink it plays to, "@DEFAULT_MONITOR@"), the delay is also taken to the sample coming back from
// that source (through parec): what the server has played, its own buffering included. An upper
// bound, as a recorded frame is dated by its arrival here.
// And what the layer costs while nothing plays, after a quiet spell: the CPU time and the
// context switches of every thread of the process over ten seconds.

#include "sound/mixing_sound_library.h"
#include "sound/pulse_output.h"
#include "sound/sample_bank.h"

#include "../../tests/settings/temp_folder.h"
#include "../../tests/sound/wav_file.h"
#include "piped_tool.h"
#include "thread_totals.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kMixRate = 22050;
constexpr auto kBufferPeriod =
    std::chrono::microseconds(1'000'000 * kb::MixingSoundLibrary::kOutputFrames / kMixRate);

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

// What the server plays, as its monitor source gives it back: stereo 16-bit frames at the mixing
// rate, read on a thread of its own. Once armed, the time of the first run of frames that only
// the timed sample makes is kept.
class ServerMonitor {
public:
    static std::optional<std::string> Source() {
        const char* source = std::getenv("KB_SOUND_MONITOR");
        if (source == nullptr || *source == '\0') return std::nullopt;
        return source;
    }

    explicit ServerMonitor(const std::string& source) {
        const kb::bench::PipedTool parec =
            kb::bench::StartPiped(kb::bench::ParecArguments(source, kMixRate), STDOUT_FILENO);
        pid_ = parec.pid;
        fd_ = parec.fd;
        if (pid_ > 0) reader_ = std::thread([this] { Read(); });
    }
    ~ServerMonitor() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) close(fd_);
    }
    ServerMonitor(const ServerMonitor&) = delete;
    ServerMonitor& operator=(const ServerMonitor&) = delete;

    // True once the source has delivered anything.
    bool Hearing() const { return frames_.load() > 0; }
    void Arm() {
        heardAt_.store(0);
        armed_.store(true);
    }
    std::int64_t HeardAt() const { return heardAt_.load(std::memory_order_acquire); }

private:
    // The timed sample alone, or over the other: the levels of the square waves, summed.
    static bool Timed(std::int16_t s) {
        constexpr int kTolerance = 300;
        const int level = std::abs(static_cast<int>(s));
        for (const int timed : {int{kTimedAmplitude}, kOtherAmplitude + kTimedAmplitude,
                                kOtherAmplitude - kTimedAmplitude})
            if (std::abs(level - timed) <= kTolerance) return true;
        return false;
    }

    void Read() {
        // Longer than the other's edges last after the server's resampling, shorter than a half
        // wave (25 frames).
        constexpr int kRun = 8;
        std::int16_t buffer[2 * 512];
        std::size_t pending = 0;
        int run = 0;
        std::int64_t runStart = 0;
        for (;;) {
            const ssize_t n =
                read(fd_, reinterpret_cast<char*>(buffer) + pending, sizeof buffer - pending);
            if (n <= 0) return;
            const std::int64_t now = Now();
            pending += static_cast<std::size_t>(n);
            const std::size_t frames = pending / (2 * sizeof(std::int16_t));
            for (std::size_t f = 0; f < frames; ++f) {
                // The last frame read arrived now; each before it was played a frame earlier.
                const std::int64_t at =
                    now - static_cast<std::int64_t>(frames - 1 - f) * 1'000'000'000 / kMixRate;
                if (!Timed(buffer[2 * f])) {
                    run = 0;
                    continue;
                }
                if (run++ == 0) runStart = at;
                if (run == kRun && armed_.load()) {
                    armed_.store(false);
                    heardAt_.store(runStart, std::memory_order_release);
                }
            }
            const std::size_t used = frames * 2 * sizeof(std::int16_t);
            std::memmove(buffer, reinterpret_cast<char*>(buffer) + used, pending - used);
            pending -= used;
            frames_ += frames;
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::atomic<std::uint64_t> frames_{0};
    std::atomic<bool> armed_{false};
    std::atomic<std::int64_t> heardAt_{0};
};

template <typename Done> bool WaitFor(Done done) {
    const auto giveUp = Clock::now() + std::chrono::seconds(2);
    while (!done()) {
        if (Clock::now() > giveUp) return false;
        std::this_thread::yield();
    }
    return true;
}

// The bank over the real layer, in a folder of two samples, for as long as it lives; listening
// to the server's monitor when there is one and it is asked to.
class Rig {
public:
    enum class Monitor { Listen, Ignore };
    explicit Rig(Monitor listen = Monitor::Listen) {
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
        if (const auto source = ServerMonitor::Source(); source && listen == Monitor::Listen)
            monitor = std::make_unique<ServerMonitor>(*source);
    }
    ~Rig() {
        library.ObserveMix(nullptr);
        bank.LiberaSuoni();
        std::filesystem::current_path(previous_);
    }

    kb::test::TempFolder folder_;
    std::filesystem::path previous_;
    kb::MixingSoundLibrary library;
    kb::SampleBank bank{library};
    bool loaded = false;
    std::unique_ptr<ServerMonitor> monitor;
};

// The delays of one request: to the mix buffer, and to the server's monitor when there is one.
struct Delays {
    std::vector<double> mixMs, serverMs;
};

// One request, `before` run just ahead of it: its delay to the mix buffer in seconds, or a
// negative number if it never got there.
template <typename Before> double TimePlay(Rig& rig, Delays& delays, Before before) {
    rig.bank.Silenzio();
    if (rig.monitor) {
        // The last request's sample, still in the server's buffers, must not be taken for
        // this one's.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    before();
    gFirstSoundAt.store(0);
    if (rig.monitor) rig.monitor->Arm();
    const std::int64_t requested = Now();
    rig.bank.Suona(rig.bank.SndJump);
    if (!WaitFor([] { return gFirstSoundAt.load(std::memory_order_acquire) != 0; })) return -1;
    const double seconds = static_cast<double>(gFirstSoundAt.load() - requested) * 1e-9;
    delays.mixMs.push_back(seconds * 1e3);
    if (rig.monitor && WaitFor([&] { return rig.monitor->HeardAt() != 0; }))
        delays.serverMs.push_back(static_cast<double>(rig.monitor->HeardAt() - requested) * 1e-6);
    return seconds;
}

void Report(benchmark::State& state, Delays delays, kb::MixingSoundLibrary& library) {
    const auto counters = [&](std::vector<double>& ms, const std::string& prefix) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters[prefix + "max_ms"] = ms.back();
        state.counters[prefix + "p99_ms"] = ms[ms.size() * 99 / 100];
        state.counters[prefix + "median_ms"] = ms[ms.size() / 2];
    };
    counters(delays.mixMs, "");
    counters(delays.serverMs, "server_");
    if (!delays.serverMs.empty())
        state.counters["server_heard"] = static_cast<double>(delays.serverMs.size());
    state.counters["underflows"] = library.ServerUnderflows();
    state.counters["output_rate"] = library.OutputRate();
    state.SetLabel("driver " + library.OutputDriver());
}

// Until the monitor delivers, when there is one, so that its own start is not timed.
bool MonitorReady(Rig& rig) {
    if (!rig.monitor) return true;
    return WaitFor([&] { return rig.monitor->Hearing(); });
}

// A sound that follows another within a second, as in a game: the output is open, and the
// request meets it at any moment of its cycle.
void BM_PlayWithinASecondOfAnother(benchmark::State& state) {
    Rig rig;
    if (!rig.loaded) return state.SkipWithError("the sample folder did not load");
    Delays delays;
    std::minstd_rand random(2026);
    std::uniform_int_distribution<int> gap(0, 1000);
    rig.bank.Suona(rig.bank.SndChance);
    if (!MonitorReady(rig)) return state.SkipWithError("the server's monitor gave nothing");
    for (auto _ : state) {
        const double seconds = TimePlay(rig, delays, [&] {
            rig.bank.Suona(rig.bank.SndChance);
            std::this_thread::sleep_for(std::chrono::milliseconds(gap(random)));
        });
        if (seconds < 0) return state.SkipWithError("the sample never reached the output");
        state.SetIterationTime(seconds);
    }
    Report(state, std::move(delays), rig.library);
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
    Delays delays;
    std::minstd_rand random(2026);
    std::uniform_int_distribution<int> spread(0, static_cast<int>(kBufferPeriod.count()));
    if (!MonitorReady(rig)) return state.SkipWithError("the server's monitor gave nothing");
    for (auto _ : state) {
        const double seconds = TimePlay(rig, delays, [&] {
            rig.library.CloseOutputIfQuiet(Clock::now() + kb::MixingSoundLibrary::kQuietSpell);
            std::this_thread::sleep_for(std::chrono::microseconds(spread(random)));
        });
        if (seconds < 0) return state.SkipWithError("the sample never reached the output");
        if (rig.library.OutputDriver().empty())
            return state.SkipWithError("the output did not open");
        state.SetIterationTime(seconds);
    }
    Report(state, std::move(delays), rig.library);
}

BENCHMARK(BM_FirstPlayAfterASilence)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// The peer: `pacat`, one stream open to the same server at its rate, with the buffer the layer
// asks for, fed in real time a millisecond at a time, as a program that writes its sound as it
// goes. A request is dated at the write of its first frame into pacat's input (the pacing's wait
// for that millisecond is not counted against it); the same monitor hears it.
class PacatPeer {
public:
    static constexpr int kRate = 48000;
    static constexpr int kChunk = kRate / 1000;

    PacatPeer() {
        const kb::bench::PipedTool pacat = kb::bench::StartPiped(
            {"pacat", "--raw", "--format=s16le", "--rate=" + std::to_string(kRate), "--channels=2",
             "--latency-msec=" + std::to_string(kb::PulseOutput::kLatency.count()),
             "--stream-name=peer"},
            STDIN_FILENO);
        pid_ = pacat.pid;
        fd_ = pacat.fd;
        if (pid_ > 0) writer_ = std::thread([this] { Write(); });
    }
    ~PacatPeer() {
        stop_.store(true);
        if (writer_.joinable()) writer_.join();
        if (fd_ >= 0) close(fd_);
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    PacatPeer(const PacatPeer&) = delete;
    PacatPeer& operator=(const PacatPeer&) = delete;

    bool Running() const { return pid_ > 0; }
    // The timed sound, 100 ms of it; gives when its first frame went to pacat, 0 if it did not.
    std::int64_t Play() {
        writtenAt_.store(0);
        requested_.store(true);
        WaitFor([&] { return writtenAt_.load() != 0; });
        return writtenAt_.load();
    }

private:
    void Write() {
        std::vector<std::int16_t> chunk(2 * kChunk);
        int left = 0, phase = 0;
        // The buffer it asked for, written ahead once, and then a millisecond each millisecond.
        auto next = Clock::now();
        for (int lead = 0; lead < kb::PulseOutput::kLatency.count(); ++lead)
            if (write(fd_, chunk.data(), chunk.size() * 2) < 0) return;
        while (!stop_.load()) {
            next += std::chrono::milliseconds(1);
            const bool starts = requested_.exchange(false);
            if (starts) left = kRate / 10, phase = 0;
            for (int f = 0; f < kChunk; ++f) {
                std::int16_t value = 0;
                if (left > 0) {
                    // 441 Hz, as the layer's sample: 54 frames up, 54 down.
                    value = (phase++ / 54) % 2 == 0 ? kTimedAmplitude : -kTimedAmplitude;
                    --left;
                }
                chunk[2 * f] = chunk[2 * f + 1] = value;
            }
            const std::int64_t at = Now();
            if (write(fd_, chunk.data(), chunk.size() * 2) < 0) return;
            if (starts) writtenAt_.store(at);
            std::this_thread::sleep_until(next);
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread writer_;
    std::atomic<bool> stop_{false}, requested_{false};
    std::atomic<std::int64_t> writtenAt_{0};
};

void BM_PacatPlayWithinASecondOfAnother(benchmark::State& state) {
    const auto source = ServerMonitor::Source();
    if (!source) return state.SkipWithError("no KB_SOUND_MONITOR: no server to measure at");
    PacatPeer peer;
    if (!peer.Running()) return state.SkipWithError("pacat did not start");
    ServerMonitor monitor(*source);
    if (!WaitFor([&] { return monitor.Hearing(); }))
        return state.SkipWithError("the server's monitor gave nothing");
    std::minstd_rand random(2026);
    std::uniform_int_distribution<int> gap(0, 1000);
    std::vector<double> ms;
    for (auto _ : state) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + gap(random)));
        monitor.Arm();
        const std::int64_t written = peer.Play();
        if (written == 0 || !WaitFor([&] { return monitor.HeardAt() != 0; }))
            return state.SkipWithError("the peer's sound never came back");
        ms.push_back(static_cast<double>(monitor.HeardAt() - written) * 1e-6);
        state.SetIterationTime(ms.back() * 1e-3);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["server_max_ms"] = ms.back();
    state.counters["server_p99_ms"] = ms[ms.size() * 99 / 100];
    state.counters["server_median_ms"] = ms[ms.size() / 2];
}

BENCHMARK(BM_PacatPlayWithinASecondOfAnother)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

using kb::bench::ThreadTotals;

// Over the threads alive now, the process's own included.
ThreadTotals Totals() {
    return kb::bench::Totals("/proc/self");
}

// The layer open, the samples loaded, one sound played and ended, then nothing for the quiet
// spell and a second: ten seconds of what that costs, as at the clock between games. The
// benchmark's own thread sleeps throughout and adds a switch or two.
void BM_IdleAfterAQuietSpell(benchmark::State& state) {
    // The monitor's reader would count as the layer's own wake-ups.
    Rig rig(Rig::Monitor::Ignore);
    if (!rig.loaded) return state.SkipWithError("the sample folder did not load");
    rig.bank.Suona(rig.bank.SndJump);
    WaitFor([&] { return rig.library.Playing() == 0; });
    std::this_thread::sleep_for(kb::MixingSoundLibrary::kQuietSpell + std::chrono::seconds(1));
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
