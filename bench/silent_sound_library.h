#pragma once

#include "sound/sound_library.h"

namespace kb::bench {

// For runs in which sound is never opened: the bank's closing calls land here.
class SilentSoundLibrary final : public SoundLibrary {
public:
    void Init(int, int, unsigned) override {}
    void SetOutput(int) override {}
    SampleHandle Sample_Load(int, const std::string&, unsigned, int) override { return 0; }
    void PlaySound(int, SampleHandle) override {}
    void StopSound(int) override {}
    void Sample_Free(SampleHandle) override {}
    void Close() override {}
};

} // namespace kb::bench
