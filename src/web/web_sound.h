#pragma once

#include "sound/sound_library.h"
#include "sound/wav_sample.h"

#include <map>
#include <vector>

namespace kb::web {

// The seven calls as the page plays them over WebAudio: samples are read and converted here by
// the desktop's own WAV reader (so a file loads or fails as it does there), and every call that
// should sound is queued for the page, which takes the queue after each entry into the device.
// Handles are 1, 2, 3 ... and never reused, so a stale one can only miss.
class WebSoundLibrary final : public SoundLibrary {
public:
    static constexpr int kMixRate = 22050;

    enum class Op { Open = 1, Load = 2, Play = 3, Stop = 4, Free = 5, Close = 6 };
    struct Call {
        Op op;
        int value; // Open: the channels; Load, Play, Free: the handle; Stop: the channel
    };

    void Init(int mixRate, int maxSoftwareChannels, unsigned flags) override;
    void SetOutput(int outputType) override;
    SampleHandle Sample_Load(int slot, const std::string& path, unsigned mode, int length) override;
    void PlaySound(int channel, SampleHandle sample) override;
    void StopSound(int channel) override;
    void Sample_Free(SampleHandle sample) override;
    void Close() override;

    // The calls since the last take, in order.
    std::vector<Call> TakeCalls();
    // A loaded sample's frames, until it is freed.
    const PcmSample* Sample(SampleHandle sample) const;

private:
    bool open_ = false;
    SampleHandle last_ = 0;
    std::map<SampleHandle, PcmSample> samples_;
    std::vector<Call> calls_;
};

} // namespace kb::web
