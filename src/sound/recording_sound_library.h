#pragma once

#include "sound/sound_library.h"

#include <functional>
#include <map>
#include <string>

namespace kb {

// Passes every call on to another library and reports it as one line, e.g.
// "Sample_Load -1 SOUND/Chance.wav 0x2000 0 -> Chance" or "PlaySound -1 Note4". A handle is
// written as the name of the file it came from, so that a trace reads the same on every run
// and every library; a handle of 0 is written "0".
class RecordingSoundLibrary final : public SoundLibrary {
public:
    using Report = std::function<void(const std::string& line)>;

    RecordingSoundLibrary(SoundLibrary& inner, Report report);

    void Init(int mixRate, int maxSoftwareChannels, unsigned flags) override;
    void SetOutput(int outputType) override;
    SampleHandle Sample_Load(int slot, const std::string& path, unsigned mode, int length) override;
    void PlaySound(int channel, SampleHandle sample) override;
    void StopSound(int channel) override;
    void Sample_Free(SampleHandle sample) override;
    void Close() override;

    // The file name without folder and ".wav"; "SOUND/Note12.wav" gives "Note12".
    static std::string SampleName(const std::string& path);

private:
    std::string NameOf(SampleHandle sample) const;

    SoundLibrary& inner_;
    Report report_;
    std::map<SampleHandle, std::string> names_;
};

} // namespace kb
