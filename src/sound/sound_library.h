#pragma once

#include <cstdint>
#include <string>

namespace kb {

// A loaded sample as the library hands it out; 0 is "not loaded" and is harmless everywhere.
using SampleHandle = std::uint32_t;

// The seven calls the sample bank makes into the sound library. Results the bank never looks at
// are not returned.
class SoundLibrary {
public:
    static constexpr int kAnyFreeSlot = -1;
    static constexpr int kAnyFreeChannel = -1;
    static constexpr int kAllChannels = -3;
    static constexpr unsigned kMode2D = 0x2000;

    virtual ~SoundLibrary() = default;
    virtual void Init(int mixRate, int maxSoftwareChannels, unsigned flags) = 0;
    virtual void SetOutput(int outputType) = 0;
    virtual SampleHandle Sample_Load(int slot, const std::string& path, unsigned mode,
                                     int length) = 0;
    virtual void PlaySound(int channel, SampleHandle sample) = 0;
    virtual void StopSound(int channel) = 0;
    virtual void Sample_Free(SampleHandle sample) = 0;
    virtual void Close() = 0;
};

} // namespace kb
