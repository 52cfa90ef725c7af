/*
 * Mixing works over a fixed set of voices, in which a null sample pointer marks a free channel.
 * Play points a voice at a sample the caller owns, and later Mix calls read through that pointer,
 * so Forget has to run before the sample is destroyed. A voice that reaches its sample's end is
 * freed by Mix itself.
 */
#include "sound/pcm_mixer.h"

#include <algorithm>

namespace kb {

bool PcmMixer::Play(int channel, const PcmSample& sample) {
    // An empty sample would otherwise cut off what the channel played and hold it until the next
    // Mix.
    if (sample.Frames() == 0) return false;
    Voice* voice = nullptr;
    if (channel >= 0) {
        if (channel < Channels()) voice = &voices_[static_cast<std::size_t>(channel)];
    } else {
        const auto free = std::find_if(voices_.begin(), voices_.end(),
                                       [](const Voice& v) { return v.sample == nullptr; });
        if (free != voices_.end()) voice = &*free;
    }
    if (voice == nullptr) return false;
    *voice = Voice{&sample, 0};
    return true;
}

void PcmMixer::Stop(int channel) {
    if (channel < 0) {
        for (Voice& voice : voices_) voice = Voice{};
    } else if (channel < Channels()) {
        voices_[static_cast<std::size_t>(channel)] = Voice{};
    }
}

void PcmMixer::Forget(const PcmSample& sample) {
    for (Voice& voice : voices_)
        if (voice.sample == &sample) voice = Voice{};
}

int PcmMixer::Playing() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.sample != nullptr; }));
}

int PcmMixer::Mix(std::int16_t* out, int frames) {
    const auto count = static_cast<std::size_t>(frames);
    int mixed = 0;
    // Sums are 32-bit and clipped once at the end, so opposite peaks can cancel: 30000 + 10000 -
    // 15000 gives 25000, not the 17767 that clipping after each voice would leave.
    sum_.assign(count * 2, 0);
    for (Voice& voice : voices_) {
        if (voice.sample == nullptr) continue;
        ++mixed;
        const PcmSample& sample = *voice.sample;
        // Finished voices are reset below, so the frame stays under Frames() and this subtraction
        // cannot wrap.
        const std::size_t n = std::min(count, sample.Frames() - voice.frame);
        const std::int16_t* from = sample.data.data() + voice.frame * sample.channels;
        if (sample.channels == 1) {
            for (std::size_t f = 0; f < n; ++f) {
                sum_[2 * f] += from[f];
                sum_[2 * f + 1] += from[f];
            }
        } else {
            for (std::size_t s = 0; s < 2 * n; ++s) sum_[s] += from[s];
        }
        voice.frame += n;
        if (voice.frame == sample.Frames()) voice = Voice{};
    }
    for (std::size_t s = 0; s < count * 2; ++s)
        out[s] = static_cast<std::int16_t>(std::clamp<std::int32_t>(sum_[s], INT16_MIN, INT16_MAX));
    return mixed;
}

} // namespace kb
