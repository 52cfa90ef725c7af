#pragma once

#include "sound/sound_library.h"
#include "sound/wav_sample.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace kb {

// The seven sound-library calls over a mixer of our own: 64 channels of 16-bit PCM at the mixing
// rate (22050 Hz), out through the sound server's own protocol where a server answers, at the
// server's rate (the mix brought to it exactly, see RateConverter) with a few milliseconds of
// buffer; else through SDL2's output, in buffers of kOutputFrames. SDL2_mixer would do the mixing
// too, but it cannot be loaded without the dozens of codec libraries it links, and the game plays
// WAV only. An SDL_AUDIODRIVER in the environment names SDL's driver, and sends the sound
// through SDL (the tests and the benchmarks pick its silent "dummy" so).
//
// Samples are WAV files checked and converted here, so loading depends on the file alone. The
// output is opened after the first play and closed again once nothing has sounded for
// kQuietSpell: an output left open wakes for every buffer, silence or not, and a clock between
// games may sit for hours. Opening, serving and closing the output happen on a thread of the
// library's own, never on the caller's: a server that accepts and never answers, or stops
// answering, costs the game its sound (said once on standard error), never a frame; and Close
// does not wait for a thread stuck in a driver, which is left to end with the process. Handles
// are small numbers of our own (1, 2, 3 ...), never reused, so a stale one can only miss, never
// reach another sample.
class MixingSoundLibrary final : public SoundLibrary {
public:
    using Clock = std::chrono::steady_clock;
    // SDL's buffer; the server's is PulseOutput::kLatency.
    static constexpr int kOutputFrames = 256;
    static constexpr int kOutputChannels = 2;
    static constexpr std::chrono::milliseconds kQuietSpell{3000};

    // Silent opens SDL's silent output and nothing else: for runs that must make no sound and
    // print nothing about missing sound cards (the simulator, tests).
    enum class Output { Default, Silent };

    explicit MixingSoundLibrary(Output output = Output::Default) : output_(output) {}
    ~MixingSoundLibrary() override;

    MixingSoundLibrary(const MixingSoundLibrary&) = delete;
    MixingSoundLibrary& operator=(const MixingSoundLibrary&) = delete;

    void Init(int mixRate, int maxSoftwareChannels, unsigned flags) override;
    void SetOutput(int outputType) override;
    SampleHandle Sample_Load(int slot, const std::string& path, unsigned mode, int length) override;
    void PlaySound(int channel, SampleHandle sample) override;
    void StopSound(int channel) override;
    void Sample_Free(SampleHandle sample) override;
    void Close() override;

    // Between Init and Close.
    bool IsOpen() const { return core_ != nullptr; }
    // These two first wait (a few seconds at most) for an opening the last play asked for.
    bool OutputOpen() const;
    // "pulse" for the server's stream, else the name of SDL's driver, while the output is open;
    // else empty.
    std::string OutputDriver() const;
    // The rate the output runs at while it is open, else 0.
    int OutputRate() const;
    // How often the server's stream has run dry since Init: each time a sound may have been cut.
    int ServerUnderflows() const;
    // The instances playing now, and the channels there are.
    int Playing() const;
    int Channels() const;
    // Closes the output if nothing has sounded since `now` - kQuietSpell; true if it is closed
    // afterwards. The output thread does so by itself when the spell is due; a test can ask with
    // a time of its own, and waits for the answer.
    bool CloseOutputIfQuiet(Clock::time_point now);

    // Called on the output's thread with every piece mixed, stereo 16-bit frames at the mixing
    // rate: for measuring what reaches the speaker, and when.
    using MixObserver = void (*)(const std::int16_t* frames, int count);
    void ObserveMix(MixObserver observer);

    // Shared with the output's thread, which may outlive the library (see Close).
    struct Core;

private:
    Output output_;
    std::shared_ptr<Core> core_;
    int mixRate_ = 0;
    MixObserver observer_ = nullptr;
    SampleHandle lastHandle_ = 0;
    // Owned here, on the calling thread; the mixer only points at them while they play.
    std::map<SampleHandle, std::unique_ptr<PcmSample>> samples_;
};

} // namespace kb
