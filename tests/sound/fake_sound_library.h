#pragma once

#include "sound/sound_library.h"

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kb::test {

// Hands out a handle for every file that exists, and remembers what a real library would object
// to: use of a handle that is not loaded, or of the library while it is not open.
class FakeSoundLibrary final : public SoundLibrary {
public:
    void Init(int, int, unsigned) override { open = true; }
    void SetOutput(int) override {}
    SampleHandle Sample_Load(int, const std::string& path, unsigned, int) override {
        if (!open) misuse.push_back("load before Init: " + path);
        if (!std::filesystem::is_regular_file(path)) return 0;
        live.insert(++lastHandle);
        return lastHandle;
    }
    void PlaySound(int, SampleHandle sample) override {
        if (sample != 0 && !live.contains(sample)) misuse.push_back("play of a freed sample");
        if (!open) misuse.push_back("play while closed");
    }
    void StopSound(int) override {
        if (!open) misuse.push_back("stop while closed");
    }
    void Sample_Free(SampleHandle sample) override {
        if (sample != 0 && live.erase(sample) == 0) misuse.push_back("second free");
    }
    void Close() override { open = false; }

    bool open = false;
    SampleHandle lastHandle = 0;
    std::set<SampleHandle> live;
    std::vector<std::string> misuse;
};

} // namespace kb::test
