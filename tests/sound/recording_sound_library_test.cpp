/*
 * Checks that the recording wrapper turns each library call into one text line while passing the
 * call and its result on to the wrapped library. The fixture puts the wrapper over a fake library
 * and collects the lines in a vector. Some tests read those lines, others read the fake's own
 * state to see that the calls arrived. The last group checks how a sample's path becomes the name
 * written in the lines.
 */
#include "sound/recording_sound_library.h"
#include "test_name.h"

#include "fake_sound_library.h"
#include "sound_folder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kb::RecordingSoundLibrary;
using kb::SampleHandle;
using kb::SoundLibrary;

class RecordingSoundLibraryTest : public kb::test::SoundFolderTest {
protected:
    // The log and the fake stand before the recorder because it is built on the fake and writes
    // into the log; members are built in this order and destroyed in reverse.
    std::vector<std::string> lines_;
    kb::test::FakeSoundLibrary fake_;
    RecordingSoundLibrary recorder_{fake_,
                                    [this](const std::string& line) { lines_.push_back(line); }};
};

// One session through the wrapper, each call beside the line it must give, in the order a run of
// the program makes them.
TEST_F(RecordingSoundLibraryTest, WritesEachCallAsOneLine) {
    // Captured by reference below, since the loads that set them run only when their step is
    // called; a copy would keep 0 for the later plays and frees.
    SampleHandle chance = 0;
    SampleHandle note4 = 0;
    SampleHandle missing = 0;
    struct Step {
        std::function<void()> call;
        const char* line;
    };
    const Step steps[] = {
        {[&] { recorder_.Init(22050, 64, 0); }, "Init 22050 64 0"},
        {[&] { recorder_.SetOutput(1); }, "SetOutput 1"},
        {[&] { recorder_.SetOutput(2); }, "SetOutput 2"},
        {[&] { chance = recorder_.Sample_Load(-1, "SOUND/Chance.wav", 0x2000, 0); },
         "Sample_Load -1 SOUND/Chance.wav 0x2000 0 -> Chance"},
        {[&] { note4 = recorder_.Sample_Load(-1, "SOUND/Note4.wav", 0x2000, 0); },
         "Sample_Load -1 SOUND/Note4.wav 0x2000 0 -> Note4"},
        {[&] { missing = recorder_.Sample_Load(-1, "SOUND/Nowhere.wav", 0x2000, 0); },
         "Sample_Load -1 SOUND/Nowhere.wav 0x2000 0 -> 0"},
        {[&] { recorder_.PlaySound(-1, note4); }, "PlaySound -1 Note4"},
        {[&] { recorder_.PlaySound(-1, missing); }, "PlaySound -1 0"},
        {[&] { recorder_.StopSound(-3); }, "StopSound -3"},
        {[&] { recorder_.Sample_Free(chance); }, "Sample_Free Chance"},
        {[&] { recorder_.Sample_Free(missing); }, "Sample_Free 0"},
        {[&] { recorder_.Close(); }, "Close"},
    };
    for (const Step& step : steps) {
        // Emptied before each step, so the size check proves that this call alone wrote exactly
        // one line.
        lines_.clear();
        step.call();
        // An assertion that ends the test, because the next line reads the first element.
        ASSERT_EQ(lines_.size(), 1u) << step.line;
        EXPECT_EQ(lines_[0], step.line);
    }
}

TEST_F(RecordingSoundLibraryTest, PassesEveryCallAndResultThrough) {
    recorder_.Init(22050, 64, 0);
    EXPECT_TRUE(fake_.open);
    const SampleHandle jump = recorder_.Sample_Load(-1, "SOUND/Jump.wav", 0x2000, 0);
    EXPECT_EQ(jump, fake_.lastHandle);
    EXPECT_TRUE(fake_.live.contains(jump));
    EXPECT_EQ(recorder_.Sample_Load(-1, "SOUND/Nowhere.wav", 0x2000, 0), 0u);
    recorder_.Sample_Free(jump);
    EXPECT_FALSE(fake_.live.contains(jump));
    recorder_.Close();
    EXPECT_FALSE(fake_.open);
    // The fake notes wrong use of the library in misuse; empty means this load, free and close
    // sequence reached it in good order.
    EXPECT_TRUE(fake_.misuse.empty());
}

// No load returned 77, so the recorder has no name for it and writes the bare number.
TEST_F(RecordingSoundLibraryTest, HandleItNeverHandedOutIsWrittenAsItsNumber) {
    recorder_.PlaySound(SoundLibrary::kAnyFreeChannel, 77);
    EXPECT_EQ(lines_.back(), "PlaySound -1 77");
}

struct NameCase {
    const char* path;
    const char* name;
};

class SampleName : public ::testing::TestWithParam<NameCase> {};

// The folder ends at the last slash or backslash, and only a .wav ending is cut: readme.txt keeps
// its own.
TEST_P(SampleName, IsTheFileNameWithoutFolderAndWavEnding) {
    EXPECT_EQ(RecordingSoundLibrary::SampleName(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Paths, SampleName,
                         ::testing::Values(NameCase{"SOUND/Chance.wav", "Chance"},
                                           NameCase{"SOUND/Note28.wav", "Note28"},
                                           NameCase{".\\SOUND\\Jump.wav", "Jump"},
                                           NameCase{"/tmp/x/Over.wav", "Over"},
                                           NameCase{"Start.wav", "Start"},
                                           NameCase{"SOUND/readme.txt", "readme.txt"}),
                         [](const auto& info) { return kb::test::TestName(info.param.path); });

} // namespace
