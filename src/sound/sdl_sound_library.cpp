#include "sound/sdl_sound_library.h"

#include "sound/sdl_library.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

namespace kb {

namespace {

// The calls the sound makes, bound at the first play: PLAY does not wait for SDL to load.
struct Sdl {
    decltype(&SDL_InitSubSystem) InitSubSystem;
    decltype(&SDL_QuitSubSystem) QuitSubSystem;
    decltype(&SDL_OpenAudioDevice) OpenAudioDevice;
    decltype(&SDL_CloseAudioDevice) CloseAudioDevice;
    decltype(&SDL_PauseAudioDevice) PauseAudioDevice;
    decltype(&SDL_GetCurrentAudioDriver) GetCurrentAudioDriver;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_SetHintWithPriority) SetHintWithPriority;
    decltype(&SDL_ResetHint) ResetHint;
};

// Nothing without SDL (sdl::Library says why) or its audio calls.
const Sdl* LoadedSdl() {
    static const Sdl* const loaded = []() -> const Sdl* {
        static Sdl sdl{};
        using sdl::Bind;
        const bool bound = Bind("SDL_InitSubSystem", sdl.InitSubSystem) &&
                           Bind("SDL_QuitSubSystem", sdl.QuitSubSystem) &&
                           Bind("SDL_OpenAudioDevice", sdl.OpenAudioDevice) &&
                           Bind("SDL_CloseAudioDevice", sdl.CloseAudioDevice) &&
                           Bind("SDL_PauseAudioDevice", sdl.PauseAudioDevice) &&
                           Bind("SDL_GetCurrentAudioDriver", sdl.GetCurrentAudioDriver) &&
                           Bind("SDL_GetError", sdl.GetError) &&
                           Bind("SDL_SetHintWithPriority", sdl.SetHintWithPriority) &&
                           Bind("SDL_ResetHint", sdl.ResetHint);
        if (bound) return &sdl;
        if (sdl::Library() != nullptr)
            std::fprintf(stderr, "%s: this SDL2 has no audio calls; there is no sound\n",
                         program_invocation_short_name);
        return nullptr;
    }();
    return loaded;
}

// ALSA, which SDL tries when no sound server answers, tells of a missing card in nine lines of its
// own on standard error; the one line OpenOutput prints says it for the player. Only an ALSA that
// SDL has brought in, taken by the same name so that it is the same library; held from then on,
// so that the quiet handler stays with it.
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaOnceLoaded() {
    static bool quiet = false;
    if (quiet) return;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    if (alsa == nullptr) return;
    using SetHandler = int (*)(decltype(&IgnoreAlsa));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsa);
    quiet = true;
}

} // namespace

SdlSoundLibrary::~SdlSoundLibrary() {
    Close();
}

void SdlSoundLibrary::Init(int mixRate, int maxSoftwareChannels, unsigned /*flags*/) {
    if (open_) return;
    mixRate_ = mixRate;
    {
        const std::lock_guard mix(mixMutex_);
        mixer_ = PcmMixer(maxSoftwareChannels > 0 ? maxSoftwareChannels : 0);
    }
    open_ = true;
    // Nothing of SDL starts yet: the first play opens the output, so a run that plays nothing
    // (or plays late) has no audio thread until then.
    watchStop_ = false;
    watcher_ = std::thread([this] { Watch(); });
}

// Both output types mean "the default output" here: this platform has neither wave-out nor
// DirectSound, and the output the first play opens is already that default.
void SdlSoundLibrary::SetOutput(int /*outputType*/) {}

SampleHandle SdlSoundLibrary::Sample_Load(int /*slot*/, const std::string& path, unsigned /*mode*/,
                                          int /*length*/) {
    if (!open_) return 0;
    std::optional<PcmSample> sample = LoadWavSample(path, mixRate_);
    if (!sample) return 0;
    samples_.emplace(++lastHandle_, std::make_unique<PcmSample>(std::move(*sample)));
    return lastHandle_;
}

void SdlSoundLibrary::PlaySound(int channel, SampleHandle sample) {
    const auto found = samples_.find(sample);
    if (!open_ || found == samples_.end()) return;
    const std::lock_guard output(outputMutex_);
    // With no output at all (not even SDL's silent one) the request goes nowhere.
    if (!OpenOutput()) return;
    {
        const std::lock_guard mix(mixMutex_);
        // With every channel busy the request is dropped, as the game never asks what happened.
        mixer_.Play(channel, *found->second);
        lastSound_ = Clock::now();
    }
    watchWake_.notify_one();
}

void SdlSoundLibrary::StopSound(int channel) {
    if (!open_) return;
    const std::lock_guard mix(mixMutex_);
    mixer_.Stop(channel == kAllChannels ? -1 : channel);
}

void SdlSoundLibrary::Sample_Free(SampleHandle sample) {
    const auto found = samples_.find(sample);
    if (found == samples_.end()) return;
    {
        const std::lock_guard mix(mixMutex_);
        mixer_.Forget(*found->second);
    }
    samples_.erase(found);
}

void SdlSoundLibrary::Close() {
    if (!open_) return;
    {
        const std::lock_guard output(outputMutex_);
        watchStop_ = true;
    }
    watchWake_.notify_one();
    watcher_.join();
    {
        const std::lock_guard output(outputMutex_);
        CloseOutput();
    }
    const std::lock_guard mix(mixMutex_);
    mixer_.Stop(-1);
    open_ = false;
}

bool SdlSoundLibrary::OutputOpen() const {
    const std::lock_guard output(outputMutex_);
    return device_ != 0;
}

std::string SdlSoundLibrary::OutputDriver() const {
    const std::lock_guard output(outputMutex_);
    const char* driver = device_ != 0 ? LoadedSdl()->GetCurrentAudioDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

int SdlSoundLibrary::Playing() const {
    const std::lock_guard mix(mixMutex_);
    return mixer_.Playing();
}

int SdlSoundLibrary::Channels() const {
    const std::lock_guard mix(mixMutex_);
    return mixer_.Channels();
}

bool SdlSoundLibrary::CloseOutputIfQuiet(Clock::time_point now) {
    const std::lock_guard output(outputMutex_);
    return CloseIfQuiet(now);
}

bool SdlSoundLibrary::CloseIfQuiet(Clock::time_point now) {
    if (device_ == 0) return true;
    {
        const std::lock_guard mix(mixMutex_);
        if (mixer_.Playing() > 0 || now - lastSound_ < kQuietSpell) return false;
    }
    CloseOutput();
    return true;
}

void SdlSoundLibrary::Watch() {
    std::unique_lock output(outputMutex_);
    while (!watchStop_) {
        if (device_ == 0) {
            // Closed: nothing to watch until a play opens it, and no wake-up meanwhile.
            watchWake_.wait(output);
            continue;
        }
        if (CloseIfQuiet(Clock::now())) continue;
        Clock::time_point due;
        {
            const std::lock_guard mix(mixMutex_);
            due = (mixer_.Playing() > 0 ? Clock::now() : lastSound_) + kQuietSpell;
        }
        watchWake_.wait_until(output, due);
    }
}

bool SdlSoundLibrary::OpenOutput() {
    if (device_ != 0) return true;
    const Sdl* sdl = LoadedSdl();
    if (sdl == nullptr) return false;
    if (output_ == Output::Default && !silentFallback_) {
        std::string error;
        device_ = OpenDevice(error);
        if (device_ != 0) return true;
        // Said once: the output is opened again after each quiet spell, the same way.
        std::fprintf(stderr, "%s: no sound output was found (%s); the game is silent\n",
                     program_invocation_short_name, error.c_str());
        silentFallback_ = true;
    }
    // SDL's silent output still paces like a sound card, so plays and stops behave the same and
    // only the speaker is missing. The override beats an SDL_AUDIODRIVER that names a driver this
    // machine lacks.
    sdl->SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string error;
    device_ = OpenDevice(error);
    sdl->ResetHint(SDL_HINT_AUDIODRIVER);
    return device_ != 0;
}

unsigned SdlSoundLibrary::OpenDevice(std::string& error) {
    const Sdl& sdl = *LoadedSdl();
    // Before the start, for a build of SDL that links ALSA, and after it, for one that loads it
    // there.
    QuietAlsaOnceLoaded();
    std::unique_lock subsystems(sdl::SubsystemLock());
    if (sdl.InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = sdl.GetError();
        return 0;
    }
    subsystems.unlock();
    QuietAlsaOnceLoaded();
    SDL_AudioSpec wanted{};
    wanted.freq = mixRate_;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kOutputFrames;
    wanted.callback = &SdlSoundLibrary::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes, and the mixer always
    // fills stereo 16-bit buffers of kOutputFrames.
    const SDL_AudioDeviceID device = sdl.OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = sdl.GetError();
        const std::lock_guard quit(sdl::SubsystemLock());
        sdl.QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    sdl.PauseAudioDevice(device, 0);
    return device;
}

void SdlSoundLibrary::CloseOutput() {
    if (device_ == 0) return;
    // Waits for the audio thread to end, which never needs outputMutex_.
    const Sdl& sdl = *LoadedSdl();
    sdl.CloseAudioDevice(device_);
    const std::lock_guard quit(sdl::SubsystemLock());
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

// Runs on SDL's audio thread, whose stack is small: a lock, the mix and nothing more.
void SdlSoundLibrary::Callback(void* self, std::uint8_t* stream, int length) {
    auto& library = *static_cast<SdlSoundLibrary*>(self);
    auto* frames = reinterpret_cast<std::int16_t*>(stream);
    const int count = length / static_cast<int>(kOutputChannels * sizeof(std::int16_t));
    {
        const std::lock_guard mix(library.mixMutex_);
        if (library.mixer_.Mix(frames, count) > 0) library.lastSound_ = Clock::now();
    }
    if (MixObserver observer = library.observer_.load()) observer(frames, count);
}

} // namespace kb
