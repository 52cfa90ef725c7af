#pragma once

#include "sound/sound_library.h"

#include <map>
#include <string>

struct Mix_Chunk;

namespace kb {

// The seven sound-library calls over SDL2_mixer: 64 mixing channels at 22050 Hz with a short output
// buffer, so that a play request is heard within one buffer. Handles are small numbers of our own
// (1, 2, 3 ...), never reused, so a stale one can only miss, never reach another sample.
class SdlSoundLibrary final : public SoundLibrary {
public:
    static constexpr int kOutputFrames = 256;
    static constexpr int kOutputChannels = 2;

    // Silent opens SDL's silent output and nothing else: for runs that must make no sound and
    // print nothing about missing sound cards (the simulator, tests).
    enum class Output { Default, Silent };

    explicit SdlSoundLibrary(Output output = Output::Default) : output_(output) {}
    ~SdlSoundLibrary() override;

    SdlSoundLibrary(const SdlSoundLibrary&) = delete;
    SdlSoundLibrary& operator=(const SdlSoundLibrary&) = delete;

    void Init(int mixRate, int maxSoftwareChannels, unsigned flags) override;
    void SetOutput(int outputType) override;
    SampleHandle Sample_Load(int slot, const std::string& path, unsigned mode, int length) override;
    void PlaySound(int channel, SampleHandle sample) override;
    void StopSound(int channel) override;
    void Sample_Free(SampleHandle sample) override;
    void Close() override;

    bool IsOpen() const { return open_; }
    // The output is paused while no channel plays, and resumed by the next play.
    bool OutputPaused() const;

private:
    Output output_;
    bool open_ = false;
    SampleHandle lastHandle_ = 0;
    std::map<SampleHandle, Mix_Chunk*> chunks_;
};

} // namespace kb
