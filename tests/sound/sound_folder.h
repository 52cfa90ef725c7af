#pragma once

#include "../settings/temp_folder.h"
#include "wav_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kb::test {

// The 38 sample files in load order, written out here rather than taken from the code under test.
inline std::vector<std::string> SampleNames() {
    std::vector<std::string> names = {"Chance", "Hammer1", "Hammer2", "Jingle1", "Jingle2",
                                      "Jump",   "Miss1",   "Miss2",   "Over",    "Start"};
    for (int note = 1; note <= 28; ++note) names.push_back("Note" + std::to_string(note));
    return names;
}

// A temporary working folder holding SOUND/ with every sample as a real WAV file; the bank looks
// for its files relative to the working folder, so each test runs inside it.
class SoundFolderTest : public ::testing::Test {
protected:
    // Long enough that two plays in a row are certainly both still playing when counted.
    static constexpr int kSampleFrames = kWavRate * 2;

    void SetUp() override {
        static const std::string wav = MakeWav(kSampleFrames);
        for (const std::string& name : SampleNames()) WriteBytes(SamplePath(name), wav);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    std::filesystem::path SamplePath(const std::string& name) const {
        return folder_ / "SOUND" / (name + ".wav");
    }

    TempFolder folder_;

private:
    std::filesystem::path previous_;
};

} // namespace kb::test
