#include "sound/sdl_sound_library.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kb {

namespace {

// The output SDL_mixer opened, while it is open. SDL_mixer 2.6 keeps the device's id to itself;
// it is the only device this program opens, so it is the open one with the lowest id above the
// one SDL keeps for its legacy interface (1).
std::atomic<SDL_AudioDeviceID> gOutput{0};

SDL_AudioDeviceID OpenedOutput() {
    for (SDL_AudioDeviceID id = 2; id < 64; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    return 0;
}

// Whether a channel other than `except` plays.
bool OthersPlay(int except) {
    const int channels = Mix_AllocateChannels(-1);
    for (int c = 0; c < channels; ++c)
        if (c != except && Mix_Playing(c)) return true;
    return false;
}

// While no channel plays, the output is paused: SDL then feeds the device silence itself and
// SDL_mixer's mixing of 64 idle channels is left out. A play resumes it before the next buffer,
// so a sound starts as soon as before. Runs with the output locked: on SDL's audio thread when a
// sample ends, or on the thread that halts channels.
void SDLCALL OnChannelFinished(int channel) {
    const SDL_AudioDeviceID output = gOutput.load();
    if (output != 0 && !OthersPlay(channel)) SDL_PauseAudioDevice(output, 1);
}

void PauseIfQuiet() {
    const SDL_AudioDeviceID output = gOutput.load();
    if (output == 0) return;
    SDL_LockAudioDevice(output);
    if (!OthersPlay(-1)) SDL_PauseAudioDevice(output, 1);
    SDL_UnlockAudioDevice(output);
}

bool OpenDevice(int mixRate, int maxSoftwareChannels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(mixRate, AUDIO_S16SYS, SdlSoundLibrary::kOutputChannels,
                      SdlSoundLibrary::kOutputFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(maxSoftwareChannels);
    gOutput.store(OpenedOutput());
    Mix_ChannelFinished(OnChannelFinished);
    PauseIfQuiet();
    return true;
}

// SDL_mixer would also take Ogg, MP3, FLAC, AIFF or VOC data under a .wav name; the sample folder
// holds WAV files only, and anything else there is a broken install.
bool HasWaveHeader(SDL_RWops* file) {
    std::array<char, 12> header{};
    const bool read = SDL_RWread(file, header.data(), header.size(), 1) == 1;
    SDL_RWseek(file, 0, RW_SEEK_SET);
    return read && std::memcmp(header.data(), "RIFF", 4) == 0 &&
           std::memcmp(header.data() + 8, "WAVE", 4) == 0;
}

} // namespace

SdlSoundLibrary::~SdlSoundLibrary() {
    Close();
    for (const auto& [handle, chunk] : chunks_) Mix_FreeChunk(chunk);
}

void SdlSoundLibrary::Init(int mixRate, int maxSoftwareChannels, unsigned /*flags*/) {
    if (open_) return;
    // A short data chunk means a damaged file, not a shorter sound: refuse it. The RIFF size is
    // still ignored, as many tools write it wrong.
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    // Opening audio also starts SDL's event subsystem, which would otherwise take SIGINT and
    // SIGTERM for itself and turn them into events that nobody here reads: the program could then
    // no longer be interrupted or ended by the session.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    open_ = output_ == Output::Default && OpenDevice(mixRate, maxSoftwareChannels);
    if (!open_) {
        // With no usable output, SDL's silent one still mixes and paces like a sound card, so
        // samples load, play and stop just the same and only the speaker is missing. The override
        // beats an SDL_AUDIODRIVER that names a driver this machine lacks.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = OpenDevice(mixRate, maxSoftwareChannels);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
}

// Both output types mean "the default output" here: this platform has neither wave-out nor
// DirectSound, and the device that Init opened is already that default.
void SdlSoundLibrary::SetOutput(int /*outputType*/) {}

SampleHandle SdlSoundLibrary::Sample_Load(int /*slot*/, const std::string& path, unsigned /*mode*/,
                                          int /*length*/) {
    // SDL_mixer converts every sample to the output's format as it loads, so it needs the device.
    if (!open_) return 0;
    // Only a regular file can be a sample: opening a pipe or a device would wait for a writer.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) return 0;
    if (!HasWaveHeader(file)) {
        SDL_RWclose(file);
        return 0;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1);
    if (chunk == nullptr) return 0;
    chunks_.emplace(++lastHandle_, chunk);
    return lastHandle_;
}

void SdlSoundLibrary::PlaySound(int channel, SampleHandle sample) {
    const auto found = chunks_.find(sample);
    if (!open_ || found == chunks_.end()) return;
    // Resumed and started under one lock, so that the end of another sound cannot pause the
    // output between the two.
    const SDL_AudioDeviceID output = gOutput.load();
    if (output != 0) {
        SDL_LockAudioDevice(output);
        SDL_PauseAudioDevice(output, 0);
    }
    // With every channel busy the request is dropped, as the game never asks what happened.
    Mix_PlayChannel(channel, found->second, 0);
    if (output != 0) {
        if (!OthersPlay(-1)) SDL_PauseAudioDevice(output, 1);
        SDL_UnlockAudioDevice(output);
    }
}

void SdlSoundLibrary::StopSound(int channel) {
    if (open_) Mix_HaltChannel(channel == kAllChannels ? -1 : channel);
}

bool SdlSoundLibrary::OutputPaused() const {
    const SDL_AudioDeviceID output = gOutput.load();
    return open_ && output != 0 && SDL_GetAudioDeviceStatus(output) == SDL_AUDIO_PAUSED;
}

void SdlSoundLibrary::Sample_Free(SampleHandle sample) {
    const auto found = chunks_.find(sample);
    if (found == chunks_.end()) return;
    // Mix_FreeChunk first halts, under the mixer's lock, any channel still playing the chunk,
    // without telling OnChannelFinished.
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
    if (open_) PauseIfQuiet();
}

void SdlSoundLibrary::Close() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    gOutput.store(0);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

} // namespace kb
