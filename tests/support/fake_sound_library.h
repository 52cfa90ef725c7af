#pragma once

#include "sound/sound_library.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kb::test {

// Hands out a handle for every file that exists (or, with `anyPath`, for every path), writes
// down every call as the simulator prints it, a handle by the file it came from, and remembers
// what a real library would object to: use of a handle that is not loaded, or of the library
// while it is not open.
class FakeSoundLibrary final : public SoundLibrary {
public:
    explicit FakeSoundLibrary(bool anyPath = false) : anyPath_(anyPath) {}

    void Init(int rate, int channels, unsigned flags) override {
        open = true;
        Note("Init " + std::to_string(rate) + " " + std::to_string(channels) + " " +
             std::to_string(flags));
    }
    void SetOutput(int type) override { Note("SetOutput " + std::to_string(type)); }
    SampleHandle Sample_Load(int, const std::string& path, unsigned, int) override {
        if (!open) misuse.push_back("load before Init: " + path);
        if (!anyPath_ && !std::filesystem::is_regular_file(path)) return 0;
        live.insert(++lastHandle);
        names[lastHandle] = std::filesystem::path(path).stem().string();
        return lastHandle;
    }
    void PlaySound(int channel, SampleHandle sample) override {
        if (sample != 0 && !live.contains(sample)) misuse.push_back("play of a freed sample");
        if (!open) misuse.push_back("play while closed");
        Note("PlaySound " + std::to_string(channel) + " " + Name(sample));
    }
    void StopSound(int channel) override {
        if (!open) misuse.push_back("stop while closed");
        Note("StopSound " + std::to_string(channel));
    }
    void Sample_Free(SampleHandle sample) override {
        if (sample != 0 && live.erase(sample) == 0) misuse.push_back("second free");
        Note("Sample_Free " + Name(sample));
    }
    void Close() override {
        open = false;
        Note("Close");
    }

    std::string Name(SampleHandle sample) const {
        const auto it = names.find(sample);
        return it == names.end() ? std::to_string(sample) : it->second;
    }

    bool open = false;
    SampleHandle lastHandle = 0;
    std::set<SampleHandle> live;
    std::map<SampleHandle, std::string> names;
    std::vector<std::string> misuse;
    // Told of every call, as "PlaySound -1 Note4".
    std::function<void(const std::string&)> onCall;

private:
    void Note(const std::string& call) {
        if (onCall) onCall(call);
    }
    bool anyPath_;
};

} // namespace kb::test
