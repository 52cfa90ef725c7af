#pragma once

#include "sound/sound_library.h"

#include <memory>
#include <string>

namespace kb {

// The sound library, brought in only when sound is first opened: SDL2 and what it links are
// dozens of shared libraries, and a program that starts instantly (or a player who picks no
// sound) should not pay for them. Until Init, there is nothing to play, stop or free, and loading
// gives 0, as with a library that was never opened. A module that cannot be loaded leaves every
// sample at 0, and says why on standard error, once.
class DeferredSoundLibrary final : public SoundLibrary {
public:
    // Silent opens SDL's silent output and nothing else, as MixingSoundLibrary's Silent does: for
    // runs that must make no sound (the simulator).
    enum class Output { Default, Silent };

    explicit DeferredSoundLibrary(std::string modulePath, Output output = Output::Default);
    ~DeferredSoundLibrary() override;

    void Init(int mixRate, int maxSoftwareChannels, unsigned flags) override;
    void SetOutput(int outputType) override;
    SampleHandle Sample_Load(int slot, const std::string& path, unsigned mode, int length) override;
    void PlaySound(int channel, SampleHandle sample) override;
    void StopSound(int channel) override;
    void Sample_Free(SampleHandle sample) override;
    void Close() override;

    // The entry points the module exports, one for each output.
    static constexpr const char* kFactorySymbol = "kb_create_mixing_sound_library";
    static constexpr const char* kSilentFactorySymbol = "kb_create_silent_mixing_sound_library";

private:
    std::string modulePath_;
    Output output_;
    bool triedModule_ = false;
    void* module_ = nullptr;
    std::unique_ptr<SoundLibrary> library_;
};

} // namespace kb
