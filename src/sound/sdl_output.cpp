#include "sound/sdl_output.h"

#include "sound/sdl_library.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

namespace kb {

namespace {

constexpr int kChannels = 2;

// The calls the sound makes, bound at the first opening: PLAY does not wait for SDL to load.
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
// own on standard error; the one line the library prints says it for the player. Only an ALSA
// that SDL has brought in, taken by the same name so that it is the same library; held from then
// on, so that the quiet handler stays with it.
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

bool SdlOutput::Open(Driver driver, int rate, Mix mix, void* user, std::string& error) {
    Close();
    const Sdl* sdl = LoadedSdl();
    if (sdl == nullptr) {
        error = "no SDL2";
        return false;
    }
    mix_ = mix;
    user_ = user;
    if (driver == Driver::Default) {
        device_ = OpenDevice(rate, error);
        return device_ != 0;
    }
    // The override beats an SDL_AUDIODRIVER that names a driver this machine lacks.
    sdl->SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    device_ = OpenDevice(rate, error);
    sdl->ResetHint(SDL_HINT_AUDIODRIVER);
    return device_ != 0;
}

std::string SdlOutput::DriverName() const {
    const char* driver = device_ != 0 ? LoadedSdl()->GetCurrentAudioDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

unsigned SdlOutput::OpenDevice(int rate, std::string& error) {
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
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kChannels;
    wanted.samples = kFrames;
    wanted.callback = &SdlOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes, and the mix always fills
    // stereo 16-bit buffers of kFrames.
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

void SdlOutput::Close() {
    if (device_ == 0) return;
    const Sdl& sdl = *LoadedSdl();
    sdl.CloseAudioDevice(device_);
    const std::lock_guard quit(sdl::SubsystemLock());
    sdl.QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

// Runs on SDL's audio thread, whose stack is small.
void SdlOutput::Callback(void* self, std::uint8_t* stream, int length) {
    auto& output = *static_cast<SdlOutput*>(self);
    const int count = length / static_cast<int>(kChannels * sizeof(std::int16_t));
    output.mix_(output.user_, reinterpret_cast<std::int16_t*>(stream), count);
}

} // namespace kb
