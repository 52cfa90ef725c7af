#include "sound/sample_bank.h"

#include <string>

namespace kb {

namespace {

struct Effect {
    const char* file;
    SampleHandle SampleBank::*handle;
};

// Load and release order of the effects; the notes follow them.
constexpr Effect kEffects[] = {
    {"Chance", &SampleBank::SndChance},   {"Hammer1", &SampleBank::SndHammer1},
    {"Hammer2", &SampleBank::SndHammer2}, {"Jingle1", &SampleBank::SndJingle1},
    {"Jingle2", &SampleBank::SndJingle2}, {"Jump", &SampleBank::SndJump},
    {"Miss1", &SampleBank::SndMiss1},     {"Miss2", &SampleBank::SndMiss2},
    {"Over", &SampleBank::SndOver},       {"Start", &SampleBank::SndStart},
};

constexpr int kMixRate = 22050;
constexpr int kSoftwareChannels = 64;

// Relative on purpose: the folder is looked for in the current working folder, not beside the
// program.
std::string SamplePath(const std::string& file) {
    return "SOUND/" + file + ".wav";
}

} // namespace

bool SampleBank::CaricaSuoni(int outputType, const std::function<void()>& onSoundFolderBroken) {
    library_.Init(kMixRate, kSoftwareChannels, 0);
    library_.SetOutput(outputType);
    const auto load = [this](const std::string& file) {
        return library_.Sample_Load(SoundLibrary::kAnyFreeSlot, SamplePath(file),
                                    SoundLibrary::kMode2D, 0);
    };
    for (const Effect& effect : kEffects) this->*effect.handle = load(effect.file);
    for (int note = 1; note <= kNoteCount; ++note) {
        SndNote[note] = load("Note" + std::to_string(note));
    }

    // Chance.wav stands for the whole folder: it is the one sample the installer is checked by.
    if (SndChance == 0) {
        if (onSoundFolderBroken) onSoundFolderBroken();
        return false;
    }
    return true;
}

void SampleBank::Suona(SampleHandle sample) {
    if (SoundOn && !released_) library_.PlaySound(SoundLibrary::kAnyFreeChannel, sample);
}

void SampleBank::Silenzio() {
    if (SoundOn && !released_) library_.StopSound(SoundLibrary::kAllChannels);
}

void SampleBank::LiberaSuoni() {
    // SoundOn stays true, yet a timer event queued while the main window goes away may still ask
    // for a sample: from here on such requests stop in this object.
    released_ = true;
    for (const Effect& effect : kEffects) {
        library_.Sample_Free(this->*effect.handle);
        this->*effect.handle = 0;
    }
    for (int note = 1; note <= kNoteCount; ++note) {
        library_.Sample_Free(SndNote[note]);
        SndNote[note] = 0;
    }
    library_.Close();
}

} // namespace kb
