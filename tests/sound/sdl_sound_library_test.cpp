/*
 * Checks the SDL_mixer layer first by direct calls and then through SampleBank, with sound files
 * that are whole, spoiled or absent. A name goes through Load to a handle, 0 meaning failure, and
 * the handle goes to PlaySound. What sounds is then counted by Mix_Playing, so the mixer itself is
 * asked rather than the library. Tests that use the library directly call Init first, while those
 * on a bank leave the opening to CaricaSuoni and the closing to LiberaSuoni. The mixer is one per
 * process, so each test has to close it before the next begins.
 */
#include "sound/recording_sound_library.h"
#include "sound/sample_bank.h"
#include "sound/sdl_sound_library.h"

#include "sound_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using kb::SampleBank;
using kb::SampleHandle;
using kb::SdlSoundLibrary;
using kb::SoundLibrary;
using kb::test::MakeWav;

// The real layer on SDL's silent output, over real WAV files: loading, mixing and halting are
// SDL_mixer's own, only the speaker is left out.
class SdlSoundTest : public kb::test::SoundFolderTest {
protected:
    // The library is closed while the test's folder is still the working folder; the base class
    // then goes back to the previous one. This also covers tests that stop early at a failed
    // ASSERT.
    void TearDown() override {
        library_.Close();
        SoundFolderTest::TearDown();
    }

    // The path is relative, so it finds the file only because the base SetUp has made the
    // temporary folder the working folder.
    SampleHandle Load(const std::string& name) {
        return library_.Sample_Load(SoundLibrary::kAnyFreeSlot, "SOUND/" + name + ".wav",
                                    SoundLibrary::kMode2D, 0);
    }

    // GoogleTest builds a new fixture for each test, so the handle count starts afresh and tests
    // may expect exact handle numbers.
    SdlSoundLibrary library_{SdlSoundLibrary::Output::Silent};
};

TEST_F(SdlSoundTest, OpensTheOutputAsAsked) {
    library_.Init(22050, 64, 0);
    ASSERT_TRUE(library_.IsOpen());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, SdlSoundLibrary::kOutputChannels);
    // An argument of -1 changes nothing and returns the number of channels now allocated.
    EXPECT_EQ(Mix_AllocateChannels(-1), 64);
    library_.SetOutput(1);
    library_.SetOutput(2);
    EXPECT_TRUE(library_.IsOpen());
}

// SDL can install its own SIGINT and SIGTERM handlers when its event system starts, which would
// change how the program reacts to Ctrl+C. The handlers are read before and after Init and must be
// the same.
TEST_F(SdlSoundTest, LeavesTheProgramsSignalHandlingAlone) {
    const int signals[] = {SIGINT, SIGTERM};
    struct sigaction before[2] = {};
    // With a null new action, sigaction only reads the current one.
    for (int i = 0; i < 2; ++i) sigaction(signals[i], nullptr, &before[i]);
    library_.Init(22050, 64, 0);
    ASSERT_TRUE(library_.IsOpen());
    for (int i = 0; i < 2; ++i) {
        struct sigaction now = {};
        sigaction(signals[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, before[i].sa_handler) << "signal " << signals[i];
    }
}

// A driver name the machine lacks stands for a machine with no sound card.
class SdlSoundFallbackTest : public SdlSoundTest {
protected:
    // The variable has to name the bad driver before any Init reads it. The old value is copied
    // into a string because setenv may invalidate the pointer that getenv returned.
    void SetUp() override {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        if (previous != nullptr) previous_ = previous;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        SdlSoundTest::SetUp();
    }
    // The environment belongs to the whole process, so it is put back here or later tests would
    // inherit the bad driver name.
    void TearDown() override {
        fallback_.Close();
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        SdlSoundTest::TearDown();
    }

    // Built without Output::Silent, unlike library_, so the bad driver name matters to it.
    SdlSoundLibrary fallback_;
    // Empty when the variable was not set at all; TearDown then removes it instead of setting it.
    std::optional<std::string> previous_;
};

TEST_F(SdlSoundFallbackTest, OpensTheSilentOutputWhenNoOutputOpens) {
    fallback_.Init(22050, 64, 0);
    ASSERT_TRUE(fallback_.IsOpen());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_NE(fallback_.Sample_Load(-1, "SOUND/Chance.wav", 0x2000, 0), 0u);
}

TEST_F(SdlSoundFallbackTest, SilentOutputIsOpenedWhateverTheEnvironmentNames) {
    library_.Init(22050, 64, 0);
    ASSERT_TRUE(library_.IsOpen());
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
}

// Chance gets 1, the absent Nowhere gets 0 and uses up no number, Hammer1 gets 2. After handle 1
// is freed, loading Chance again gives 3, so a stale 1 can never reach another sample.
TEST_F(SdlSoundTest, HandlesAreSmallNumbersNeverReused) {
    library_.Init(22050, 64, 0);
    EXPECT_EQ(Load("Chance"), 1u);
    EXPECT_EQ(Load("Nowhere"), 0u);
    EXPECT_EQ(Load("Hammer1"), 2u);
    library_.Sample_Free(1);
    EXPECT_EQ(Load("Chance"), 3u);
}

// Chance.wav is present and good here, so the 0 comes from the closed output alone.
TEST_F(SdlSoundTest, NothingLoadsBeforeTheOutputIsOpen) {
    EXPECT_EQ(Load("Chance"), 0u);
}

TEST_F(SdlSoundTest, CallsThatNeedNothingOpenAreHarmless) {
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, 0);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, 5);
    library_.StopSound(SoundLibrary::kAllChannels);
    library_.Sample_Free(0);
    library_.Sample_Free(5);
    library_.Close();
    library_.Close();
    EXPECT_FALSE(library_.IsOpen());
}

TEST_F(SdlSoundTest, EachPlayIsAnotherInstanceAndStopHaltsThemAll) {
    library_.Init(22050, 64, 0);
    const SampleHandle jingle = Load("Jingle1");
    const SampleHandle note = Load("Note4");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jingle);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jingle);
    // With -1, Mix_Playing counts the playing channels: two for one handle played twice. The
    // samples last two seconds, so neither ends before the count.
    EXPECT_EQ(Mix_Playing(-1), 2);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, note);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, 0);
    EXPECT_EQ(Mix_Playing(-1), 3);
    library_.StopSound(SoundLibrary::kAllChannels);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Idle, the output costs no mixing: it is paused while nothing plays, and each play resumes it.
TEST_F(SdlSoundTest, TheOutputPausesWhileNothingPlays) {
    library_.Init(22050, 64, 0);
    EXPECT_TRUE(library_.OutputPaused());
    const SampleHandle jump = Load("Jump");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    EXPECT_FALSE(library_.OutputPaused());
    library_.StopSound(SoundLibrary::kAllChannels);
    EXPECT_TRUE(library_.OutputPaused());
    // A sample that ends by itself pauses the output too.
    kb::test::WriteBytes(SamplePath("Chance"), MakeWav(kb::test::kWavRate / 50));
    // The file was rewritten with 22050 / 50 = 441 frames, which is 20 ms, and must be loaded
    // after that to get the short sound.
    const SampleHandle chance = Load("Chance");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, chance);
    EXPECT_FALSE(library_.OutputPaused());
    // Waits in steps of 2 ms for at most 500 rounds, about a second, so a sample that never ends
    // fails the next check instead of hanging the test.
    for (int i = 0; i < 500 && Mix_Playing(-1) > 0; ++i) SDL_Delay(2);
    ASSERT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(library_.OutputPaused());
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    // Freeing the only sample still playing is the third way to fall idle, after StopSound and a
    // natural end.
    library_.Sample_Free(jump);
    EXPECT_TRUE(library_.OutputPaused());
}

// After the free, the old handle is played and freed once more; both must do nothing.
TEST_F(SdlSoundTest, FreeingAPlayingSampleStopsItAndForgetsTheHandle) {
    library_.Init(22050, 64, 0);
    const SampleHandle jump = Load("Jump");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    library_.Sample_Free(jump);
    EXPECT_EQ(Mix_Playing(-1), 0);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    EXPECT_EQ(Mix_Playing(-1), 0);
    library_.Sample_Free(jump);
}

// A handle from before Close is tried while the output is closed, where playing and freeing it
// must do nothing.
TEST_F(SdlSoundTest, CloseLeavesNothingPlayingAndCanBeOpenedAgain) {
    library_.Init(22050, 64, 0);
    const SampleHandle over = Load("Over");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, over);
    library_.Close();
    EXPECT_FALSE(library_.IsOpen());
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, over);
    library_.Sample_Free(over);
    library_.Init(22050, 64, 0);
    EXPECT_TRUE(library_.IsOpen());
    EXPECT_NE(Load("Over"), 0u);
}

// --- files that are not good samples ----------------------------------------------------------

struct BadFileCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters and digits.
    const char* label;
    std::string
        bytes; // the file is removed when this is "-", made a pipe for "|", a folder for "/"
};

// Has to stand above kBadFiles, which cuts pieces from it: globals in one file are initialized in
// the order they are written. Its size is 44 header bytes plus 2205 * 2 of sound, 4454 in all.
const std::string kGoodWav = MakeWav(2205);

// Truncated keeps 2227 of the 4454 bytes while its header still claims 4410 bytes of sound.
// HeaderOnly keeps 40 bytes, ending just after the word "data" and before the chunk's size.
const BadFileCase kBadFiles[] = {
    {"Missing", "-"},
    {"Empty", ""},
    {"Truncated", kGoodWav.substr(0, kGoodWav.size() / 2)},
    {"HeaderOnly", kGoodWav.substr(0, 44 - 4)},
    {"PlainText", "This is not a sound.\n"},
    {"RiffWithoutWaveData", kb::test::Bytes("RIFF\x10\0\0\0WAVEjunkjunk")},
    {"OggUnderWavName", kb::test::Bytes("OggS\0\x02\0\0\0\0\0\0\0\0") + std::string(200, 'x')},
    // Opening a pipe would wait for a writer that never comes.
    {"Pipe", "|"},
    {"Folder", "/"},
};

void Spoil(const std::filesystem::path& file, const BadFileCase& bad) {
    // The good file must go first: mkfifo fails on a path that exists, and a folder cannot take a
    // file's place. Other contents simply go over the old file.
    if (bad.bytes == "-" || bad.bytes == "|" || bad.bytes == "/") std::filesystem::remove(file);
    if (bad.bytes == "|") {
        // A failed ASSERT leaves only Spoil, not the test that called it.
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    } else if (bad.bytes == "/") {
        std::filesystem::create_directory(file);
    } else if (bad.bytes != "-") {
        kb::test::WriteBytes(file, bad.bytes);
    }
}

class BadFile : public SdlSoundTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFile, LoadsAsZero) {
    Spoil(SamplePath("Note5"), GetParam());
    library_.Init(22050, 64, 0);
    EXPECT_EQ(Load("Note5"), 0u);
    // One bad file must not spoil the loads that follow it.
    EXPECT_NE(Load("Note6"), 0u);
}

TEST_P(BadFile, AsNote5TheBankStartsNormallyWithOnlyThatNoteSilent) {
    Spoil(SamplePath("Note5"), GetParam());
    SampleBank bank(library_);
    bank.SoundOn = true;
    int brokenCalls = 0;
    EXPECT_TRUE(bank.CaricaSuoni(1, [&] { ++brokenCalls; }));
    EXPECT_EQ(brokenCalls, 0);
    for (int note = 1; note <= SampleBank::kNoteCount; ++note) {
        // Compares two truths: the handle must be 0 for note 5 and non-zero for every other note.
        EXPECT_EQ(bank.SndNote[note] == 0, note == 5) << "Note" << note;
    }
    bank.Suona(bank.SndNote[5]);
    EXPECT_EQ(Mix_Playing(-1), 0);
    bank.Suona(bank.SndNote[6]);
    EXPECT_EQ(Mix_Playing(-1), 1);
    bank.LiberaSuoni();
}

// Unlike a bad note, a bad Chance makes CaricaSuoni return false and call the callback, once.
TEST_P(BadFile, AsChanceTheBankReportsTheBrokenFolderOnce) {
    Spoil(SamplePath("Chance"), GetParam());
    SampleBank bank(library_);
    bank.SoundOn = true;
    int brokenCalls = 0;
    EXPECT_FALSE(bank.CaricaSuoni(2, [&] { ++brokenCalls; }));
    EXPECT_EQ(brokenCalls, 1);
    EXPECT_EQ(bank.SndChance, 0u);
    // Every other load was still made.
    EXPECT_NE(bank.SndStart, 0u);
    EXPECT_NE(bank.SndNote[28], 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.label); });

// --- the bank over the real layer
// -----------------------------------------------------------------

class BankOnSdl : public SdlSoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(BankOnSdl, LoadsEverySampleOfAGoodFolder) {
    SampleBank bank(library_);
    bank.SoundOn = true;
    EXPECT_TRUE(bank.CaricaSuoni(GetParam(), [] { FAIL() << "folder reported broken"; }));
    const std::vector<SampleHandle> effects = {
        bank.SndChance, bank.SndHammer1, bank.SndHammer2, bank.SndJingle1, bank.SndJingle2,
        bank.SndJump,   bank.SndMiss1,   bank.SndMiss2,   bank.SndOver,    bank.SndStart};
    // Handles count up in load order, so the ten effects, listed here in that order, get 1 to 10.
    for (std::size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(effects[i], i + 1);
    for (int note = 1; note <= SampleBank::kNoteCount; ++note) {
        // The notes follow the ten effects: Note1 is 11 and Note28 is 38.
        EXPECT_EQ(bank.SndNote[note], static_cast<SampleHandle>(10 + note));
    }
    bank.LiberaSuoni();
}

TEST_P(BankOnSdl, TwoQuickPlaysOfOneSampleOverlapAndSilenceStopsEverything) {
    SampleBank bank(library_);
    bank.SoundOn = true;
    ASSERT_TRUE(bank.CaricaSuoni(GetParam(), [] {}));
    bank.Suona(bank.SndJingle2);
    bank.Suona(bank.SndJingle2);
    EXPECT_EQ(Mix_Playing(-1), 2);
    bank.Suona(bank.SndNote[1]);
    EXPECT_EQ(Mix_Playing(-1), 3);
    bank.Silenzio();
    EXPECT_EQ(Mix_Playing(-1), 0);
    bank.LiberaSuoni();
}

TEST_P(BankOnSdl, ReleaseClosesTheOutputAndLaterRequestsDoNothing) {
    // The mixer's own state may not be asked once it is closed, so the calls are counted instead.
    std::vector<std::string> calls;
    // The recorder passes calls on to library_ and notes each as a line. The vector is captured by
    // reference, so it is declared first and outlives the recorder.
    kb::RecordingSoundLibrary recorder(
        library_, [&calls](const std::string& line) { calls.push_back(line); });
    SampleBank bank(recorder);
    bank.SoundOn = true;
    ASSERT_TRUE(bank.CaricaSuoni(GetParam(), [] {}));
    // Kept from before the release, so the later request carries a handle that was good once.
    const SampleHandle jump = bank.SndJump;
    bank.Suona(jump);
    bank.LiberaSuoni();
    EXPECT_FALSE(library_.IsOpen());
    EXPECT_EQ(calls.back(), "Close");
    // Drops the calls made so far; whatever is in the list afterwards came from the two late
    // requests.
    calls.clear();
    bank.Suona(jump);
    bank.Silenzio();
    EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(WindowsMMAndDirectSound, BankOnSdl, ::testing::Values(1, 2),
                         [](const auto& info) {
                             // Any value but 1 is named DirectSound, so a third value would need
                             // its own name, since GoogleTest refuses duplicates.
                             return info.param == 1 ? "WindowsMM" : "DirectSound";
                         });

// No CaricaSuoni comes first, so playing, silencing and releasing must all cope with a closed
// library and must not open it.
TEST_F(SdlSoundTest, NoSoundReleaseOnANeverOpenedLayer) {
    SampleBank bank(library_);
    bank.Suona(bank.SndJump);
    bank.Silenzio();
    bank.LiberaSuoni();
    EXPECT_FALSE(library_.IsOpen());
}

} // namespace
