#pragma once

#include "sound/sound_library.h"

#include <array>
#include <functional>
#include <string_view>

namespace kb {

// Shown by the caller of CaricaSuoni when the first sample of the folder cannot be loaded.
inline constexpr std::string_view kSoundFolderBrokenMessage =
    "Sound folder unproperly installed. Read instructions then reinstall.";

// The 38 samples of the game: ten effects and 28 melody notes, loaded together from the SOUND
// folder of the current working folder. Every handle stays 0 until CaricaSuoni, and for the whole
// run when the player chose no sound.
class SampleBank {
public:
    static constexpr int kNoteCount = 28;

    explicit SampleBank(SoundLibrary& library) : library_(library) {}

    SampleBank(const SampleBank&) = delete;
    SampleBank& operator=(const SampleBank&) = delete;

    // Opens the library for the output type (1 or 2), then makes all 38 loads, whatever each one
    // gives. Only a missing Chance.wav is treated as a broken install: onSoundFolderBroken runs
    // once, after the loads, and the result is false. Any other missing sample is just silent.
    bool CaricaSuoni(int outputType, const std::function<void()>& onSoundFolderBroken);
    // Starts one more instance of the sample, mixed with whatever is playing.
    void Suona(SampleHandle sample);
    // Stops every sound at once.
    void Silenzio();
    // Frees every handle, the ten effects then the notes in order, and closes the library, whether
    // or not it was ever opened. Play and stop requests that still arrive afterwards do nothing.
    void LiberaSuoni();

    // Set by the launcher's PLAY before CaricaSuoni: false for "(no sound)".
    bool SoundOn = false;

    SampleHandle SndChance = 0;
    SampleHandle SndHammer1 = 0;
    SampleHandle SndHammer2 = 0;
    SampleHandle SndJingle1 = 0;
    SampleHandle SndJingle2 = 0;
    SampleHandle SndJump = 0;
    SampleHandle SndMiss1 = 0;
    SampleHandle SndMiss2 = 0;
    SampleHandle SndOver = 0;
    SampleHandle SndStart = 0;
    // SndNote[1] .. SndNote[28], loaded from Note1.wav .. Note28.wav; [0] is never used.
    std::array<SampleHandle, kNoteCount + 1> SndNote{};

private:
    SoundLibrary& library_;
    bool released_ = false;
};

} // namespace kb
