/*
 * Forwards each sound call to the wrapped library and then reports it as a text line, so a line
 * appears only once the inner call has returned. Sample_Load remembers a name for each nonzero
 * handle, PlaySound and Sample_Free look it up, and Sample_Free forgets it. The wrapped library is
 * held by reference and must outlive this object.
 */
#include "sound/recording_sound_library.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace kb {

RecordingSoundLibrary::RecordingSoundLibrary(SoundLibrary& inner, Report report)
    : inner_(inner), report_(std::move(report)) {}

std::string RecordingSoundLibrary::SampleName(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::string_view kExtension = ".wav";
    // The strict comparison leaves a file called just ".wav" its name; the match is
    // case-sensitive, so "Note4.WAV" stays whole.
    if (name.size() > kExtension.size() && name.ends_with(kExtension)) {
        name.resize(name.size() - kExtension.size());
    }
    return name;
}

std::string RecordingSoundLibrary::NameOf(SampleHandle sample) const {
    if (sample == 0) return "0";
    const auto found = names_.find(sample);
    // A handle this wrapper never handed out is written as its number.
    return found != names_.end() ? found->second : std::to_string(sample);
}

void RecordingSoundLibrary::Init(int mixRate, int maxSoftwareChannels, unsigned flags) {
    inner_.Init(mixRate, maxSoftwareChannels, flags);
    report_("Init " + std::to_string(mixRate) + " " + std::to_string(maxSoftwareChannels) + " " +
            std::to_string(flags));
}

void RecordingSoundLibrary::SetOutput(int outputType) {
    inner_.SetOutput(outputType);
    report_("SetOutput " + std::to_string(outputType));
}

SampleHandle RecordingSoundLibrary::Sample_Load(int slot, const std::string& path, unsigned mode,
                                                int length) {
    const SampleHandle sample = inner_.Sample_Load(slot, path, mode, length);
    // A failed load gives 0 and is not stored; a handle number given out again takes the newer
    // name.
    if (sample != 0) names_[sample] = SampleName(path);
    char modeText[16];
    std::snprintf(modeText, sizeof modeText, "0x%x", mode);
    report_("Sample_Load " + std::to_string(slot) + " " + path + " " + modeText + " " +
            std::to_string(length) + " -> " + NameOf(sample));
    return sample;
}

void RecordingSoundLibrary::PlaySound(int channel, SampleHandle sample) {
    inner_.PlaySound(channel, sample);
    report_("PlaySound " + std::to_string(channel) + " " + NameOf(sample));
}

void RecordingSoundLibrary::StopSound(int channel) {
    inner_.StopSound(channel);
    report_("StopSound " + std::to_string(channel));
}

void RecordingSoundLibrary::Sample_Free(SampleHandle sample) {
    inner_.Sample_Free(sample);
    // Reported before the erase, or NameOf would fall back to the bare number.
    report_("Sample_Free " + NameOf(sample));
    names_.erase(sample);
}

void RecordingSoundLibrary::Close() {
    inner_.Close();
    report_("Close");
}

} // namespace kb
