#include "sound/deferred_sound_library.h"
#include "sound/sample_bank.h"

#include "sound_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The module missing from the program's folder: the player hears of a broken sound folder, as
// with no sample at all, and whoever started the program reads which module and why.
class MissingModule : public kb::test::SoundFolderTest {};

TEST_F(MissingModule, SaysWhichModuleAndWhyAndLeavesEverySampleUnloaded) {
    const std::string module = (folder_ / "kernobrevo-sdl-sound.so").string();
    kb::DeferredSoundLibrary library(module, kb::DeferredSoundLibrary::Output::Silent);
    kb::SampleBank bank(library);
    bank.SoundOn = true;
    int brokenCalls = 0;
    ::testing::internal::CaptureStderr();
    const bool loaded = bank.CaricaSuoni(1, [&] { ++brokenCalls; });
    library.Init(22050, 64, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(loaded);
    EXPECT_EQ(brokenCalls, 1);
    EXPECT_EQ(bank.SndNote[28], 0u);
    EXPECT_NE(said.find("the sound module " + module + " could not be loaded: "), std::string::npos)
        << said;
    // dlerror()'s own words.
    EXPECT_NE(said.find("No such file or directory"), std::string::npos) << said;
    // Tried once: a second Init says nothing more.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    bank.LiberaSuoni();
}

TEST_F(MissingModule, AFileThatIsNoModuleIsReportedTheSameWay) {
    const std::string module = (folder_ / "kernobrevo-sdl-sound.so").string();
    kb::test::WriteBytes(module, "not a shared object");
    kb::DeferredSoundLibrary library(module);
    ::testing::internal::CaptureStderr();
    library.Init(22050, 64, 0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(library.Sample_Load(-1, "SOUND/Chance.wav", 0x2000, 0), 0u);
    EXPECT_NE(said.find(module + " could not be loaded: "), std::string::npos) << said;
    EXPECT_NE(said.find(module + ": "), std::string::npos) << said;
}

} // namespace
