/*
 * Checks the order of library calls the sample bank makes when it loads, plays, silences and
 * releases its samples, and how it reacts to missing files. Calls go from the bank through the
 * recording wrapper to a fake library, and the wrapper's lines are compared with expected traces
 * built from the list of sample names. Files are removed from the test's sound folder to make
 * loads fail. The tests that pair handles with names rely on both lists having the same order.
 */
#include "sound/recording_sound_library.h"
#include "sound/sample_bank.h"

#include "fake_sound_library.h"
#include "sound_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using kb::RecordingSoundLibrary;
using kb::SampleBank;
using kb::SampleHandle;
using kb::test::FakeSoundLibrary;
using kb::test::SampleNames;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds the expected trace of a load. A missing sample still has its line, ending in 0 instead of
// its name, because one failed load must not stop the ones after it.
std::vector<std::string> LoadLines(int outputType, const std::set<std::string>& missing = {}) {
    std::vector<std::string> lines = {"Init 22050 64 0", "SetOutput " + std::to_string(outputType)};
    for (const std::string& name : SampleNames()) {
        lines.push_back("Sample_Load -1 SOUND/" + name + ".wav 0x2000 0 -> " +
                        (missing.contains(name) ? "0" : name));
    }
    return lines;
}

// Builds the expected trace of a release: one free per sample in load order, then the close.
// Without a load the frees are still there, each with handle 0.
std::vector<std::string> ReleaseLines(bool loaded) {
    std::vector<std::string> lines;
    for (const std::string& name : SampleNames()) {
        lines.push_back("Sample_Free " + (loaded ? name : std::string("0")));
    }
    lines.push_back("Close");
    return lines;
}

// The bank over a fake library, seen through the recording wrapper: each test reads the calls
// exactly as a trace of the program shows them.
class SampleBankTest : public kb::test::SoundFolderTest {
protected:
    // Hands over the lines and leaves the log empty, so the next check sees only the calls made
    // since.
    std::vector<std::string> TakeLines() { return std::exchange(lines_, {}); }

    // Every handle of the bank by the file it is loaded from, in load order.
    std::vector<SampleHandle> Handles() const {
        std::vector<SampleHandle> handles = {
            bank_.SndChance, bank_.SndHammer1, bank_.SndHammer2, bank_.SndJingle1, bank_.SndJingle2,
            bank_.SndJump,   bank_.SndMiss1,   bank_.SndMiss2,   bank_.SndOver,    bank_.SndStart};
        // Notes are indexed by their number, SndNote[28] being Note28, so element 0 is no sample
        // and is skipped.
        handles.insert(handles.end(), bank_.SndNote.begin() + 1, bank_.SndNote.end());
        return handles;
    }

    bool Load(int outputType) {
        bank_.SoundOn = true;
        return bank_.CaricaSuoni(outputType, [this] {
            ++brokenCalls_;
            // The marker goes into the same log as the library calls, which shows when the handler
            // ran relative to them.
            lines_.push_back("(sound folder broken)");
        });
    }

    std::vector<std::string> lines_;
    int brokenCalls_ = 0;
    FakeSoundLibrary fake_;
    RecordingSoundLibrary recorder_{fake_,
                                    [this](const std::string& line) { lines_.push_back(line); }};
    SampleBank bank_{recorder_};
};

TEST_F(SampleBankTest, NoSoundMakesNoCallUntilTheReleaseFreesZeroHandles) {
    bank_.SoundOn = false;
    bank_.Suona(bank_.SndJump);
    bank_.Suona(bank_.SndNote[4]);
    bank_.Silenzio();
    EXPECT_THAT(TakeLines(), IsEmpty());

    bank_.LiberaSuoni();
    EXPECT_EQ(TakeLines(), ReleaseLines(false));
    // Freeing handle 0 and closing a library that was never opened do not count as misuse in the
    // fake.
    EXPECT_THAT(fake_.misuse, IsEmpty());
}

class OutputType : public SampleBankTest, public ::testing::WithParamInterface<int> {};

TEST_P(OutputType, OpensThenLoadsEverySampleInOrder) {
    EXPECT_TRUE(Load(GetParam()));
    EXPECT_EQ(TakeLines(), LoadLines(GetParam()));
    EXPECT_EQ(brokenCalls_, 0);
}

TEST_P(OutputType, EachHandleIsTheSampleOfItsOwnFile) {
    Load(GetParam());
    TakeLines();
    // The recorder writes the name a handle was loaded under, so two handles stored in each
    // other's members would show up here as swapped names.
    for (const SampleHandle handle : Handles()) bank_.Suona(handle);
    std::vector<std::string> expected;
    for (const std::string& name : SampleNames()) expected.push_back("PlaySound -1 " + name);
    EXPECT_EQ(TakeLines(), expected);
}

TEST_P(OutputType, PlayStartsOneMoreInstanceAndSilenceStopsAll) {
    Load(GetParam());
    TakeLines();
    bank_.Suona(bank_.SndJingle1);
    bank_.Suona(bank_.SndJingle1);
    bank_.Suona(bank_.SndNote[28]);
    bank_.Silenzio();
    // Playing the same sample twice gives two calls, with no stop between them; silence is a
    // single stop for all channels, not one per sound.
    EXPECT_THAT(TakeLines(), ElementsAre("PlaySound -1 Jingle1", "PlaySound -1 Jingle1",
                                         "PlaySound -1 Note28", "StopSound -3"));
}

TEST_P(OutputType, ReleaseFreesEffectsThenNotesThenCloses) {
    Load(GetParam());
    TakeLines();
    bank_.LiberaSuoni();
    EXPECT_EQ(TakeLines(), ReleaseLines(true));
    EXPECT_THAT(fake_.live, IsEmpty());
    EXPECT_FALSE(fake_.open);
    EXPECT_THAT(fake_.misuse, IsEmpty());
}

TEST_P(OutputType, NothingReachesTheLibraryAfterTheRelease) {
    Load(GetParam());
    // Copied before the release, so the test tries both the old handle and whatever the member
    // holds afterwards. Neither may reach the library.
    const SampleHandle jump = bank_.SndJump;
    bank_.LiberaSuoni();
    TakeLines();
    bank_.Suona(jump);
    bank_.Suona(bank_.SndJump);
    bank_.Silenzio();
    EXPECT_THAT(TakeLines(), IsEmpty());
    EXPECT_THAT(fake_.misuse, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(WindowsMMAndDirectSound, OutputType, ::testing::Values(1, 2),
                         [](const auto& info) {
                             return info.param == 1 ? "WindowsMM" : "DirectSound";
                         });

TEST_F(SampleBankTest, BothOutputTypesGiveTheGameTheSameCallsButTheOutput) {
    // Each session has its own fake, recorder and bank, so handles and state from the first run
    // cannot affect the second.
    const auto session = [](int outputType) {
        std::vector<std::string> lines;
        FakeSoundLibrary fake;
        RecordingSoundLibrary recorder(fake,
                                       [&lines](const std::string& l) { lines.push_back(l); });
        SampleBank bank(recorder);
        bank.SoundOn = true;
        bank.CaricaSuoni(outputType, [] {});
        bank.Suona(bank.SndStart);
        bank.Suona(bank.SndNote[5]);
        bank.Silenzio();
        bank.LiberaSuoni();
        return lines;
    };
    std::vector<std::string> first = session(1);
    std::vector<std::string> second = session(2);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(first[1], "SetOutput 1");
    EXPECT_EQ(second[1], "SetOutput 2");
    // Element 1 is the SetOutput line, the one place where the traces may differ; it is checked
    // above and then taken out of both.
    first.erase(first.begin() + 1);
    second.erase(second.begin() + 1);
    EXPECT_EQ(first, second);
}

TEST_F(SampleBankTest, MissingChanceReportsTheBrokenFolderOnceAfterEveryLoad) {
    std::filesystem::remove(SamplePath("Chance"));
    EXPECT_FALSE(Load(1));
    // The remaining samples are still loaded after Chance fails, and the handler runs once, at the
    // very end.
    std::vector<std::string> expected = LoadLines(1, {"Chance"});
    expected.push_back("(sound folder broken)");
    EXPECT_EQ(TakeLines(), expected);
    EXPECT_EQ(brokenCalls_, 1);
    EXPECT_EQ(bank_.SndChance, 0u);
}

TEST_F(SampleBankTest, NoSoundFolderAtAllIsABrokenFolder) {
    std::filesystem::remove_all(folder_ / "SOUND");
    EXPECT_FALSE(Load(2));
    EXPECT_EQ(brokenCalls_, 1);
    // With the whole folder gone every load fails, yet the handler still runs only once.
    EXPECT_THAT(Handles(), ::testing::Each(0u));
}

TEST_F(SampleBankTest, BrokenFolderWithoutAHandlerStillFails) {
    std::filesystem::remove(SamplePath("Chance"));
    bank_.SoundOn = true;
    // A null handler is accepted: the failure is then told by the return value alone.
    EXPECT_FALSE(bank_.CaricaSuoni(1, nullptr));
}

// Any sample but Chance may be missing: the start is normal and only its own events are silent.
class MissingSample : public SampleBankTest, public ::testing::WithParamInterface<const char*> {};

// The parameter must be one of SampleNames(): the search below would otherwise return the end and
// index past the handles.
TEST_P(MissingSample, LeavesOnlyThatHandleZero) {
    const std::string missing = GetParam();
    std::filesystem::remove(SamplePath(missing));
    EXPECT_TRUE(Load(1));
    EXPECT_EQ(TakeLines(), LoadLines(1, {missing}));
    EXPECT_EQ(brokenCalls_, 0);

    const std::vector<std::string> names = SampleNames();
    const std::vector<SampleHandle> handles = Handles();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Holds in both directions: the missing sample's handle is 0 and no other handle is.
        EXPECT_EQ(handles[i] == 0, names[i] == missing) << names[i];
    }
    bank_.Suona(handles[std::find(names.begin(), names.end(), missing) - names.begin()]);
    // The bank passes a zero handle on to the library, so its silence after a release or with
    // sound off does not come from the handle being 0.
    EXPECT_THAT(TakeLines(), ElementsAre("PlaySound -1 0"));
}

// Takes effects as well as the first, a middle and the last note. Chance is left out because its
// absence makes the load fail.
INSTANTIATE_TEST_SUITE_P(Samples, MissingSample,
                         ::testing::Values("Note5", "Hammer1", "Start", "Note1", "Note28"),
                         [](const auto& info) { return std::string(info.param); });

TEST(SoundFolderBrokenMessage, IsTheTextTheUserSees) {
    EXPECT_EQ(kb::kSoundFolderBrokenMessage,
              "Sound folder unproperly installed. Read instructions then reinstall.");
}

} // namespace
