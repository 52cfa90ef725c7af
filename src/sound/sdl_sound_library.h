#pragma once

#include "sound/pcm_mixer.h"
#include "sound/sound_library.h"
#include "sound/wav_sample.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace kb {

// The seven sound-library calls over SDL2's audio output, with a mixer of our own: 64 channels
// of 16-bit PCM at 22050 Hz into a short output buffer, so that a play request is heard within
// one buffer. SDL2_mixer would do the mixing too, but it cannot be loaded without the dozens of
// codec libraries it links (FLAC, MP3, MOD, MIDI, Opus, Vorbis), and the game plays WAV only.
//
// Samples are WAV files checked and converted here, so loading depends on the file alone. The
// output is opened by the first play and closed again once nothing has sounded for kQuietSpell:
// a device left open wakes its thread for every buffer, silence or not, and a clock between games
// may sit for hours. Handles are small numbers of our own (1, 2, 3 ...), never reused, so a
// stale one can only miss, never reach another sample.
class SdlSoundLibrary final : public SoundLibrary {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kOutputFrames = 256;
    static constexpr int kOutputChannels = 2;
    static constexpr std::chrono::milliseconds kQuietSpell{3000};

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

    // Between Init and Close.
    bool IsOpen() const { return open_; }
    bool OutputOpen() const;
    // The name of SDL's driver while the output is open, else empty.
    std::string OutputDriver() const;
    // The instances playing now, and the channels there are.
    int Playing() const;
    int Channels() const;
    // Closes the output if nothing has sounded since `now` - kQuietSpell; true if it is closed
    // afterwards. The library's own watcher calls it when the spell is due; a test can call it
    // with a time of its own.
    bool CloseOutputIfQuiet(Clock::time_point now);

    // Called on the audio thread with every buffer mixed, in the output's format (stereo 16-bit
    // frames at the mixing rate): for measuring what reaches the speaker, and when.
    using MixObserver = void (*)(const std::int16_t* frames, int count);
    void ObserveMix(MixObserver observer) { observer_.store(observer); }

private:
    static void Callback(void* self, std::uint8_t* stream, int length);
    // With outputMutex_ held.
    bool OpenOutput();
    unsigned OpenDevice(std::string& error);
    void CloseOutput();
    bool CloseIfQuiet(Clock::time_point now);
    void Watch();

    Output output_;
    bool open_ = false;
    int mixRate_ = 0;
    SampleHandle lastHandle_ = 0;
    // Owned here, on the calling thread; the mixer only points at them while they play.
    std::map<SampleHandle, std::unique_ptr<PcmSample>> samples_;

    // Kept apart from the audio thread by mixMutex_.
    mutable std::mutex mixMutex_;
    PcmMixer mixer_;
    Clock::time_point lastSound_;
    std::atomic<MixObserver> observer_{nullptr};

    // The output and its watcher. Taken before mixMutex_ where both are held; never held by the
    // audio thread, so that closing the device, which waits for that thread, cannot deadlock.
    mutable std::mutex outputMutex_;
    unsigned device_ = 0;
    // Once no real output would open, SDL's silent one is used for the rest of the run.
    bool silentFallback_ = false;
    std::condition_variable watchWake_;
    bool watchStop_ = false;
    std::thread watcher_;
};

} // namespace kb
