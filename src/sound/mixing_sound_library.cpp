#include "sound/mixing_sound_library.h"

#include "sound/pcm_mixer.h"
#include "sound/pulse_output.h"
#include "sound/rate_converter.h"
#include "sound/sdl_output.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace kb {

namespace {

// How long the calls that report on the output wait for an opening in progress.
constexpr auto kSettleWithin = std::chrono::seconds(5);
// How long Close waits for the output thread to close the output and end: a healthy one does in
// a millisecond or two, a stuck one never does, and the program must not wait for it.
constexpr auto kEndWithin = std::chrono::milliseconds(50);

// SDL_AUDIODRIVER names SDL's driver: whoever sets it wants the sound through SDL.
bool SdlDriverNamed() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return driver != nullptr && *driver != '\0';
}

} // namespace

struct MixingSoundLibrary::Core {
    enum class Kind { None, Server, Sdl };

    Core(Output outputWanted, int rate, int channels)
        : output(outputWanted), mixRate(rate), mixer(channels), converter(rate, rate) {}

    const Output output;
    const int mixRate;

    // The mix, kept apart from the output's callbacks by mixMutex.
    std::mutex mixMutex;
    PcmMixer mixer;
    RateConverter converter;
    Clock::time_point lastSound;
    // Set when no output at all opens, not even SDL's silent one: plays then go nowhere.
    bool noOutput = false;
    std::atomic<MixObserver> observer{nullptr};
    // The server's streams' underflows, those closed and the one open.
    int closedUnderflows = 0;
    std::atomic<int> underflows{0};

    // What the callers see and ask of the output thread. The thread holds outputMutex only to
    // look and to publish, never across a call into the server's library or SDL.
    mutable std::mutex outputMutex;
    std::condition_variable changed;
    Kind kind = Kind::None;
    std::string driver;
    int rate = 0;
    bool openWanted = false;
    // A play since the server's stream was last served.
    std::atomic<bool> playPending{false};
    bool stop = false;
    bool finished = false;
    std::optional<Clock::time_point> closeAsked;
    unsigned closeAnswers = 0;
    bool closeAnswer = false;
    std::thread thread;

    // The stream being served, for Wake from the callers' threads.
    std::mutex wakeMutex;
    PulseOutput* serving = nullptr;

    // The output thread's own.
    std::unique_ptr<PulseOutput> server;
    // As the last stream had grown it.
    std::chrono::microseconds headroom = PulseOutput::kHeadroom;
    SdlOutput sdl;
    // Once the real output would not open, or the server stopped answering, SDL's silent one is
    // used for the rest of the run.
    bool silentFallback = false;

    void Run();
    void Open();
    void CloseCurrent();
    bool CloseIfQuiet(Clock::time_point now, std::unique_lock<std::mutex>& lock);
    Clock::time_point QuietDue();
    void Publish(Kind now, std::string name, int at);
    void WakeServing();
    bool Stopping();
    void RenderForServer(std::int16_t* into, int frames, int rate);
    static void MixForSdl(void* self, std::int16_t* frames, int count);
};

void MixingSoundLibrary::Core::Run() {
    std::unique_lock lock(outputMutex);
    while (!stop) {
        if (closeAsked) {
            closeAnswer = CloseIfQuiet(*closeAsked, lock);
            closeAsked.reset();
            ++closeAnswers;
            changed.notify_all();
            continue;
        }
        if (kind == Kind::None) {
            if (!openWanted) {
                // Closed: nothing to do until a play asks, and no wake-up meanwhile.
                changed.wait(lock);
                continue;
            }
            lock.unlock();
            Open();
            lock.lock();
            openWanted = false;
            changed.notify_all();
            continue;
        }
        const Clock::time_point due = QuietDue();
        if (Clock::now() >= due && CloseIfQuiet(Clock::now(), lock)) continue;
        if (kind == Kind::Server) {
            lock.unlock();
            const bool answering = server->Serve(due);
            if (playPending.exchange(false)) server->WriteAhead();
            underflows.store(closedUnderflows + server->Underflows());
            lock.lock();
            if (answering || stop) continue;
            std::fprintf(stderr, "%s: the sound server stopped answering; the game is silent\n",
                         program_invocation_short_name);
            silentFallback = true;
            lock.unlock();
            CloseCurrent();
            Open();
            lock.lock();
        } else {
            changed.wait_until(lock, due);
        }
    }
    lock.unlock();
    CloseCurrent();
    lock.lock();
    finished = true;
    changed.notify_all();
}

void MixingSoundLibrary::Core::Open() {
    if (output == Output::Default && !silentFallback && !SdlDriverNamed()) {
        auto stream = std::make_unique<PulseOutput>(
            [this](std::int16_t* into, int frames, int at) { RenderForServer(into, frames, at); },
            headroom);
        std::string error;
        const PulseOutput::Result result = stream->Open(error);
        // A library closed meanwhile has no player left to tell, nor to play to.
        if (result != PulseOutput::Result::Open && Stopping()) return;
        switch (result) {
        case PulseOutput::Result::Open: {
            {
                const std::lock_guard mix(mixMutex);
                converter = RateConverter(mixRate, stream->Rate());
            }
            {
                const std::lock_guard wake(wakeMutex);
                serving = stream.get();
            }
            const int at = stream->Rate();
            server = std::move(stream);
            Publish(Kind::Server, "pulse", at);
            return;
        }
        case PulseOutput::Result::NoAnswer:
            // SDL would wait on the same server, and without a deadline.
            std::fprintf(stderr,
                         "%s: the sound server did not answer within %lld ms; the game is "
                         "silent\n",
                         program_invocation_short_name,
                         static_cast<long long>(PulseOutput::kAnswerWithin.count()));
            silentFallback = true;
            break;
        case PulseOutput::Result::NoServer:
            // No server: SDL's own drivers (ALSA) may still find a card.
            break;
        }
    }
    if (output == Output::Default && !silentFallback) {
        std::string error;
        if (sdl.Open(SdlOutput::Driver::Default, mixRate, &Core::MixForSdl, this, error)) {
            Publish(Kind::Sdl, sdl.DriverName(), mixRate);
            return;
        }
        // Said once: the output is opened again after each quiet spell, the same way.
        std::fprintf(stderr, "%s: no sound output was found (%s); the game is silent\n",
                     program_invocation_short_name, error.c_str());
        silentFallback = true;
    }
    std::string error;
    if (sdl.Open(SdlOutput::Driver::Silent, mixRate, &Core::MixForSdl, this, error)) {
        Publish(Kind::Sdl, sdl.DriverName(), mixRate);
        return;
    }
    const std::lock_guard mix(mixMutex);
    noOutput = true;
    mixer.Stop(-1);
}

void MixingSoundLibrary::Core::CloseCurrent() {
    if (server) {
        {
            const std::lock_guard wake(wakeMutex);
            serving = nullptr;
        }
        closedUnderflows += server->Underflows();
        headroom = server->Headroom();
        underflows.store(closedUnderflows);
        server.reset();
    }
    sdl.Close();
    Publish(Kind::None, "", 0);
}

bool MixingSoundLibrary::Core::CloseIfQuiet(Clock::time_point now,
                                            std::unique_lock<std::mutex>& lock) {
    if (kind == Kind::None) return true;
    {
        const std::lock_guard mix(mixMutex);
        if (mixer.Playing() > 0 || now - lastSound < kQuietSpell) return false;
    }
    lock.unlock();
    CloseCurrent();
    lock.lock();
    return true;
}

MixingSoundLibrary::Clock::time_point MixingSoundLibrary::Core::QuietDue() {
    const std::lock_guard mix(mixMutex);
    return (mixer.Playing() > 0 ? Clock::now() : lastSound) + kQuietSpell;
}

void MixingSoundLibrary::Core::Publish(Kind now, std::string name, int at) {
    const std::lock_guard state(outputMutex);
    kind = now;
    driver = std::move(name);
    rate = at;
}

bool MixingSoundLibrary::Core::Stopping() {
    const std::lock_guard state(outputMutex);
    return stop;
}

void MixingSoundLibrary::Core::WakeServing() {
    const std::lock_guard wake(wakeMutex);
    if (serving != nullptr) serving->Wake();
}

// On the output thread, in the server's callback: a lock, the mix, and nothing more.
void MixingSoundLibrary::Core::RenderForServer(std::int16_t* into, int frames, int /*rate*/) {
    const std::lock_guard mix(mixMutex);
    const MixObserver observe = observer.load();
    const int mixed = converter.Fill(into, frames, [&](std::int16_t* in, int count) {
        const int voices = mixer.Mix(in, count);
        if (observe != nullptr) observe(in, count);
        return voices;
    });
    if (mixed > 0) lastSound = Clock::now();
}

// On SDL's audio thread, whose stack is small: a lock, the mix and nothing more.
void MixingSoundLibrary::Core::MixForSdl(void* self, std::int16_t* frames, int count) {
    auto& core = *static_cast<Core*>(self);
    {
        const std::lock_guard mix(core.mixMutex);
        if (core.mixer.Mix(frames, count) > 0) core.lastSound = Clock::now();
    }
    if (MixObserver observe = core.observer.load()) observe(frames, count);
}

MixingSoundLibrary::~MixingSoundLibrary() {
    Close();
}

void MixingSoundLibrary::Init(int mixRate, int maxSoftwareChannels, unsigned /*flags*/) {
    if (core_) return;
    mixRate_ = mixRate;
    core_ =
        std::make_shared<Core>(output_, mixRate, maxSoftwareChannels > 0 ? maxSoftwareChannels : 0);
    core_->observer.store(observer_);
    // Nothing of the output starts yet: the first play opens it, so a run that plays nothing
    // (or plays late) has no output until then. The thread keeps the core for as long as it
    // runs, which may be longer than the library (see Close).
    core_->thread = std::thread([core = core_] { core->Run(); });
}

// Both output types mean "the default output" here: this platform has neither wave-out nor
// DirectSound, and the output the first play opens is already that default.
void MixingSoundLibrary::SetOutput(int /*outputType*/) {}

SampleHandle MixingSoundLibrary::Sample_Load(int /*slot*/, const std::string& path,
                                             unsigned /*mode*/, int /*length*/) {
    if (!core_) return 0;
    std::optional<PcmSample> sample = LoadWavSample(path, mixRate_);
    if (!sample) return 0;
    samples_.emplace(++lastHandle_, std::make_unique<PcmSample>(std::move(*sample)));
    return lastHandle_;
}

void MixingSoundLibrary::PlaySound(int channel, SampleHandle sample) {
    const auto found = samples_.find(sample);
    if (!core_ || found == samples_.end()) return;
    Core& core = *core_;
    {
        const std::lock_guard mix(core.mixMutex);
        // With no output at all (not even SDL's silent one) the request goes nowhere; with every
        // channel busy it is dropped, as the game never asks what happened.
        if (core.noOutput) return;
        core.mixer.Play(channel, *found->second);
        core.lastSound = Clock::now();
    }
    const std::lock_guard output(core.outputMutex);
    if (core.kind == Core::Kind::None && !core.openWanted) {
        core.openWanted = true;
        core.changed.notify_all();
    } else if (core.kind == Core::Kind::Server) {
        core.playPending.store(true);
        core.WakeServing();
    }
}

void MixingSoundLibrary::StopSound(int channel) {
    if (!core_) return;
    const std::lock_guard mix(core_->mixMutex);
    core_->mixer.Stop(channel == kAllChannels ? -1 : channel);
}

void MixingSoundLibrary::Sample_Free(SampleHandle sample) {
    const auto found = samples_.find(sample);
    if (found == samples_.end()) return;
    if (core_) {
        const std::lock_guard mix(core_->mixMutex);
        core_->mixer.Forget(*found->second);
    }
    samples_.erase(found);
}

void MixingSoundLibrary::Close() {
    if (!core_) return;
    Core& core = *core_;
    bool ended = false;
    {
        std::unique_lock output(core.outputMutex);
        core.stop = true;
        core.changed.notify_all();
        core.WakeServing();
        ended = core.changed.wait_for(output, kEndWithin, [&] { return core.finished; });
    }
    if (ended) {
        core.thread.join();
    } else {
        // Stuck in a driver: it ends with the process. It keeps the core, and with nothing left
        // to play it reaches no sample of ours.
        core.thread.detach();
    }
    {
        const std::lock_guard mix(core.mixMutex);
        core.mixer.Stop(-1);
    }
    core_.reset();
}

namespace {

// Until the opening the last play asked for is done, for a few seconds at most.
template <typename Core> void Settle(Core& core, std::unique_lock<std::mutex>& lock) {
    core.changed.wait_for(lock, kSettleWithin, [&] { return !core.openWanted; });
}

} // namespace

bool MixingSoundLibrary::OutputOpen() const {
    if (!core_) return false;
    std::unique_lock output(core_->outputMutex);
    Settle(*core_, output);
    return core_->kind != Core::Kind::None;
}

std::string MixingSoundLibrary::OutputDriver() const {
    if (!core_) return "";
    std::unique_lock output(core_->outputMutex);
    Settle(*core_, output);
    return core_->driver;
}

int MixingSoundLibrary::OutputRate() const {
    if (!core_) return 0;
    std::unique_lock output(core_->outputMutex);
    Settle(*core_, output);
    return core_->rate;
}

int MixingSoundLibrary::ServerUnderflows() const {
    return core_ ? core_->underflows.load() : 0;
}

int MixingSoundLibrary::Playing() const {
    if (!core_) return 0;
    const std::lock_guard mix(core_->mixMutex);
    return core_->mixer.Playing();
}

int MixingSoundLibrary::Channels() const {
    if (!core_) return 0;
    const std::lock_guard mix(core_->mixMutex);
    return core_->mixer.Channels();
}

bool MixingSoundLibrary::CloseOutputIfQuiet(Clock::time_point now) {
    if (!core_) return true;
    Core& core = *core_;
    std::unique_lock output(core.outputMutex);
    Settle(core, output);
    const unsigned asked = core.closeAnswers;
    core.closeAsked = now;
    core.changed.notify_all();
    core.WakeServing();
    core.changed.wait_for(output, kSettleWithin, [&] { return core.closeAnswers != asked; });
    return core.kind == Core::Kind::None;
}

void MixingSoundLibrary::ObserveMix(MixObserver observer) {
    observer_ = observer;
    if (core_) core_->observer.store(observer);
}

} // namespace kb
