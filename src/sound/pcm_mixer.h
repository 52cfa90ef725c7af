#pragma once

#include "sound/wav_sample.h"

#include <cstdint>
#include <vector>

namespace kb {

// Mixes up to a fixed number of playing samples into 16-bit stereo frames: each play is an
// instance of its own, summed with the others and clipped. Not locked: the caller keeps the
// audio thread's Mix and the other calls apart.
class PcmMixer {
public:
    explicit PcmMixer(int channels = 0) : voices_(static_cast<std::size_t>(channels)) {}

    int Channels() const { return static_cast<int>(voices_.size()); }
    // Starts the sample on the given channel (what it played is dropped), or on any free one for
    // a negative channel; with every channel busy the request is dropped. False if nothing starts.
    bool Play(int channel, const PcmSample& sample);
    // Stops one channel, or every one for a negative channel.
    void Stop(int channel);
    // Stops every instance of the sample, before it goes away.
    void Forget(const PcmSample& sample);
    int Playing() const;
    // Fills `frames` stereo frames and moves every instance on; instances that end free their
    // channel. Gives how many instances were mixed in.
    int Mix(std::int16_t* out, int frames);

private:
    struct Voice {
        const PcmSample* sample = nullptr;
        std::size_t frame = 0;
    };
    std::vector<Voice> voices_;
    std::vector<std::int32_t> sum_;
};

} // namespace kb
