/*
 * Drives the mixing sound library and the sample bank over WAV files on disk, checking handles,
 * counts of playing instances, output state and messages on stderr. Calls follow the library's own
 * order: Init, then Sample_Load for a handle, then PlaySound, which opens the output on demand,
 * and at last Close. One group of fixtures changes environment variables so that opening an output
 * fails or hangs, and each of them puts the old values back when it is done. Playing out and
 * opening happen on other threads, so tests poll with a limit, while quiet spells are tested by
 * handing in a later time instead of waiting. The last groups feed tables of bad and good files
 * through the loader and run the bank on top of it.
 */
#include "sound/mixing_sound_library.h"
#include "sound/recording_sound_library.h"
#include "sound/sample_bank.h"

#include "sound_folder.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using kb::MixingSoundLibrary;
using kb::SampleBank;
using kb::SampleHandle;
using kb::SoundLibrary;
using kb::test::MakeWav;
using kb::test::MakeWavFile;
using kb::test::WavSpec;
using Clock = MixingSoundLibrary::Clock;

// The real layer on SDL's silent output, over real WAV files: loading, mixing and halting are
// the layer's own, only the speaker is left out.
class SdlSoundTest : public kb::test::SoundFolderTest {
protected:
    // Closes the library before the folder fixture goes, so no output is left running past its
    // test. A test that has already closed it does no harm, since a second Close is allowed.
    void TearDown() override {
        library_.Close();
        SoundFolderTest::TearDown();
    }

    // The path is relative, so it depends on the working directory being the one that holds SOUND.
    // A failed load comes back as 0.
    SampleHandle Load(const std::string& name) {
        return library_.Sample_Load(SoundLibrary::kAnyFreeSlot, "SOUND/" + name + ".wav",
                                    SoundLibrary::kMode2D, 0);
    }

    // Until every instance has played out (a short sample), on the real audio thread.
    bool PlayedOut() {
        // 500 turns of 2 ms give about one second, so the sample must be well shorter than that;
        // the tests use one of a fiftieth of a second. The count is read once more after the loop,
        // so running out of time returns false.
        for (int i = 0; i < 500 && library_.Playing() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return library_.Playing() == 0;
    }

    MixingSoundLibrary library_{MixingSoundLibrary::Output::Silent};
};

// Written by the mix observer on the audio thread and read by the test's thread, hence atomic. It
// lives at namespace scope so that the observer needs no capture.
std::atomic<int> gFramesPerMix{0};

// Init alone opens no output: IsOpen speaks of the library and OutputOpen of the device, and only
// the play makes the second true.
TEST_F(SdlSoundTest, TheFirstPlayOpensTheOutputAsAsked) {
    library_.Init(22050, 64, 0);
    ASSERT_TRUE(library_.IsOpen());
    EXPECT_EQ(library_.Channels(), 64);
    library_.SetOutput(1);
    library_.SetOutput(2);
    // Loading needs no output.
    const SampleHandle jump = Load("Jump");
    ASSERT_NE(jump, 0u);
    EXPECT_FALSE(library_.OutputOpen());

    // Zeroed before the observer is set, so any other value proves that a mix has really run.
    gFramesPerMix = 0;
    library_.ObserveMix([](const std::int16_t*, int count) { gFramesPerMix = count; });
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    EXPECT_TRUE(library_.OutputOpen());
    EXPECT_EQ(library_.OutputDriver(), "dummy");
    // The first mix comes some time after PlaySound returns, so it is awaited for up to about a
    // second. If none comes, the count stays 0 and the comparison below fails.
    for (int i = 0; i < 500 && gFramesPerMix == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(gFramesPerMix, MixingSoundLibrary::kOutputFrames);
    // Taken off again so that later mixes no longer call into the test.
    library_.ObserveMix(nullptr);
}

// SDL can put its own handlers on SIGINT and SIGTERM when it starts, which would change how Ctrl+C
// or a kill ends the program. The handlers are noted before Init and compared once the output is
// open, as that is when SDL has been started.
TEST_F(SdlSoundTest, LeavesTheProgramsSignalHandlingAlone) {
    const int signals[] = {SIGINT, SIGTERM};
    struct sigaction before[2] = {};
    for (int i = 0; i < 2; ++i) sigaction(signals[i], nullptr, &before[i]);
    library_.Init(22050, 64, 0);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, Load("Jump"));
    ASSERT_TRUE(library_.OutputOpen());
    for (int i = 0; i < 2; ++i) {
        struct sigaction now = {};
        sigaction(signals[i], nullptr, &now);
        EXPECT_EQ(now.sa_handler, before[i].sa_handler) << "signal " << signals[i];
    }
}

// A driver name the machine lacks stands for a machine with no sound card.
class SdlSoundFallbackTest : public SdlSoundTest {
protected:
    // The old value is copied before setenv replaces it, because the pointer from getenv need not
    // stay valid after the change.
    void SetUp() override {
        const char* previous = std::getenv("SDL_AUDIODRIVER");
        if (previous != nullptr) previous_ = previous;
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        SdlSoundTest::SetUp();
    }
    void TearDown() override {
        fallback_.Close();
        // An empty optional means the variable was not set at all, which is not the same as set to
        // an empty string, so it is unset again.
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        SdlSoundTest::TearDown();
    }

    // Made without Output::Silent, so it tries for a real output first, unlike library_ of the
    // base fixture.
    MixingSoundLibrary fallback_;
    std::optional<std::string> previous_;
};

// Two openings must give one message: the count of newlines at the end covers the failed search as
// well as the reopening after the quiet spell.
TEST_F(SdlSoundFallbackTest, OpensTheSilentOutputWhenNoOutputOpensAndSaysSoOnce) {
    fallback_.Init(22050, 64, 0);
    const SampleHandle chance = fallback_.Sample_Load(-1, "SOUND/Chance.wav", 0x2000, 0);
    ASSERT_NE(chance, 0u);
    ::testing::internal::CaptureStderr();
    fallback_.PlaySound(SoundLibrary::kAnyFreeChannel, chance);
    const bool opened = fallback_.OutputOpen();
    const std::string driver = fallback_.OutputDriver();
    // Closed after a quiet spell and opened again by the next play: nothing more is said.
    fallback_.StopSound(SoundLibrary::kAllChannels);
    const bool closed =
        fallback_.CloseOutputIfQuiet(Clock::now() + MixingSoundLibrary::kQuietSpell);
    fallback_.PlaySound(SoundLibrary::kAnyFreeChannel, chance);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(opened);
    EXPECT_EQ(driver, "dummy");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(fallback_.OutputOpen());
    EXPECT_EQ(fallback_.OutputDriver(), "dummy");
    EXPECT_NE(said.find("no sound output was found ("), std::string::npos) << said;
    EXPECT_NE(said.find("the game is silent"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Sets an environment variable for the length of a test, and puts back what was there before.
class ScopedEnv {
public:
    // Nothing for `value` unsets it.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        // Copied into a string at once, since the setenv or unsetenv that follows may invalidate
        // what getenv returned.
        if (const char* was = std::getenv(name)) previous_ = was;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // Objects for the same variable must end in the reverse order of their making, or an older
    // value is overwritten by a newer one.
    ~ScopedEnv() {
        if (previous_) {
            setenv(name_, previous_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps over a value set in between.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> previous_;
};

// ALSA with no device to open, as on a machine without a sound card: its configuration is empty.
class SdlSoundNoCardTest : public SdlSoundTest {
protected:
    // The folder must exist before the configuration can be written into it, so the base set-up
    // runs first. Both variables have to be set before the first play, which is when the output is
    // looked for.
    void SetUp() override {
        SdlSoundTest::SetUp();
        kb::test::WriteBytes(folder_ / "asound.conf", "");
        alsaConfig_.emplace("ALSA_CONFIG_PATH", (folder_ / "asound.conf").string());
        driver_.emplace("SDL_AUDIODRIVER", "alsa");
    }
    void TearDown() override {
        noCard_.Close();
        // The library is closed first, then the variables go back, and only then is the folder
        // that the configuration path points into given up.
        driver_.reset();
        alsaConfig_.reset();
        SdlSoundTest::TearDown();
    }

    std::optional<ScopedEnv> alsaConfig_;
    std::optional<ScopedEnv> driver_;
    MixingSoundLibrary noCard_;
};

TEST_F(SdlSoundNoCardTest, OneLineSaysNoOutputWasFoundInsteadOfAlsasOwn) {
    noCard_.Init(22050, 64, 0);
    const SampleHandle chance = noCard_.Sample_Load(-1, "SOUND/Chance.wav", 0x2000, 0);
    ASSERT_NE(chance, 0u);
    ::testing::internal::CaptureStderr();
    noCard_.PlaySound(SoundLibrary::kAnyFreeChannel, chance);
    // The output opens on the library's own thread: what it says is said by the time it is open.
    EXPECT_EQ(noCard_.OutputDriver(), "dummy");
    const std::string said = ::testing::internal::GetCapturedStderr();
    // ALSA's library prints its own errors to stderr with this prefix; none of them may reach the
    // player's terminal.
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_NE(said.find("no sound output was found ("), std::string::npos) << said;
    EXPECT_NE(said.find("the game is silent\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Here the environment still names a driver that does not exist. A library built with
// Output::Silent must pass over that name and, since silence was asked for, must not report it as
// a failure.
TEST_F(SdlSoundFallbackTest, SilentOutputIsOpenedWhateverTheEnvironmentNamesWithoutAWord) {
    library_.Init(22050, 64, 0);
    ::testing::internal::CaptureStderr();
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, Load("Jump"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(library_.OutputDriver(), "dummy");
}

// A sound server that takes every connection and never says a word, at the place the server's
// library looks first: $XDG_RUNTIME_DIR/pulse/native.
class SilentServer {
public:
    // Creates the socket's folder, binds and listens. The accepting thread starts only when both
    // succeeded; otherwise Listening is false and the destructor has no thread to join.
    explicit SilentServer(const std::filesystem::path& runtime) {
        std::filesystem::create_directories(runtime / "pulse");
        const std::string path = (runtime / "pulse" / "native").string();
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; as the address was zeroed, the path
        // always ends in a zero.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 8) == 0;
        if (bound_) accepter_ = std::thread([this] { Accept(); });
    }
    // The order matters: shutdown wakes the thread blocked in accept4, the join waits until it has
    // left, and only then are the listener and the client list touched. Closing without the
    // shutdown could leave the join waiting for ever.
    ~SilentServer() {
        shutdown(listener_, SHUT_RDWR);
        if (accepter_.joinable()) accepter_.join();
        close(listener_);
        for (const int client : clients_) close(client);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Listening() const { return bound_; }
    // Until a client has connected, for a few seconds at most.
    bool Connected() {
        // 500 turns of 10 ms make about five seconds.
        for (int i = 0; i < 500 && accepted_.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return accepted_.load() > 0;
    }
    // Whether the first client has hung up.
    bool FirstClientLeft() {
        // Reads away whatever the client has sent, a byte at a time and without blocking, because
        // a hang-up shows only behind the unread bytes. A recv of 0 is the end of the stream, so
        // the client has left; nothing more to read means it is still connected.
        pollfd first{clients_.front(), POLLIN, 0};
        char byte;
        while (poll(&first, 1, 0) == 1) {
            const ssize_t n = recv(first.fd, &byte, 1, MSG_DONTWAIT);
            if (n == 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

private:
    // Runs on its own thread until accept4 fails, which the destructor's shutdown brings about.
    void Accept() {
        for (;;) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) return;
            // Stored before the counter rises, so whoever sees the count above zero also finds the
            // first client in the list.
            clients_.push_back(client);
            ++accepted_;
        }
    }

    int listener_ = -1;
    bool bound_ = false;
    // The connections are held open until the destructor: closing one early would be an answer of
    // a kind, and the library would no longer hang.
    std::vector<int> clients_;
    std::atomic<int> accepted_{0};
    std::thread accepter_;
};

// The real output with a server that accepts and never answers: the game goes on, silent.
class HungServerTest : public SdlSoundTest {
protected:
    // The variable must point at the run folder before the library opens an output, and the server
    // must already listen there, or the connection would be refused at once and nothing would
    // hang.
    void SetUp() override {
        SdlSoundTest::SetUp();
        runtime_.emplace("XDG_RUNTIME_DIR", (folder_ / "run").string());
        server_.emplace(folder_ / "run");
        ASSERT_TRUE(server_->Listening());
    }
    void TearDown() override {
        hung_.Close();
        SdlSoundTest::TearDown();
    }

    // Nothing else that would name a server or an SDL driver.
    ScopedEnv noServer_{"PULSE_SERVER", std::nullopt};
    ScopedEnv noDriver_{"SDL_AUDIODRIVER", std::nullopt};
    // PulseAudio's client library can also take a server's name from the X display's properties,
    // so the display is hidden too.
    ScopedEnv noDisplay_{"DISPLAY", std::nullopt};
    std::optional<ScopedEnv> runtime_;
    std::optional<SilentServer> server_;
    // Declared last and so destroyed first, before the server and the variables it depends on.
    MixingSoundLibrary hung_;
};

TEST_F(HungServerTest, TheGamePlaysOnSilentlyAndOneLineSaysSo) {
    hung_.Init(22050, 64, 0);
    // A fiftieth of a second of sound, 20 ms, so that it can play out within the wait further
    // down.
    kb::test::WriteBytes(SamplePath("Jump"), MakeWav(kb::test::kWavRate / 50));
    const SampleHandle jump = hung_.Sample_Load(-1, "SOUND/Jump.wav", 0x2000, 0);
    ASSERT_NE(jump, 0u);
    ::testing::internal::CaptureStderr();
    hung_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    // The caller goes on while the server holds the output's thread.
    ASSERT_TRUE(server_->Connected());
    hung_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    // Both instances count as playing although no output is open yet: requests are accepted while
    // the opening is still under way.
    EXPECT_EQ(hung_.Playing(), 2);
    // The stop must also reach instances that have not sounded yet. It takes the two away, and the
    // play after it leaves one for the silent output.
    hung_.StopSound(SoundLibrary::kAllChannels);
    hung_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    // Given up within the deadline, for SDL's silent output, which plays the sound out.
    EXPECT_EQ(hung_.OutputDriver(), "dummy");
    // The count can fall to 0 only if the silent output really consumes the sound, as nobody stops
    // it here.
    for (int i = 0; i < 500 && hung_.Playing() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(hung_.Playing(), 0);
    // The quiet spell closes it and the next play opens the silent output again, without a word.
    EXPECT_TRUE(hung_.CloseOutputIfQuiet(Clock::now() + MixingSoundLibrary::kQuietSpell));
    hung_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    EXPECT_EQ(hung_.OutputDriver(), "dummy");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the sound server did not answer within"), std::string::npos) << said;
    EXPECT_NE(said.find("the game is silent\n"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

// Closing, as at the program's end, does not wait for the server: the output's thread is still
// connected, waiting for its answer, when Close returns.
TEST_F(HungServerTest, CloseDoesNotWaitForTheServer) {
    // The play makes the output's thread connect, and Connected confirms it is stuck there before
    // Close is called. Had Close waited for the thread to give up, the client would have hung up
    // by the time of the last check.
    hung_.Init(22050, 64, 0);
    const SampleHandle jump = hung_.Sample_Load(-1, "SOUND/Jump.wav", 0x2000, 0);
    ASSERT_NE(jump, 0u);
    hung_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    ASSERT_TRUE(server_->Connected());
    hung_.Close();
    EXPECT_FALSE(hung_.IsOpen());
    EXPECT_FALSE(server_->FirstClientLeft());
}

// A failed load uses up no number: Chance gets 1, Nowhere 0, Hammer1 2. After 1 is freed the next
// load gets 3, so an old handle kept by mistake can never name another sample.
TEST_F(SdlSoundTest, HandlesAreSmallNumbersNeverReused) {
    library_.Init(22050, 64, 0);
    EXPECT_EQ(Load("Chance"), 1u);
    EXPECT_EQ(Load("Nowhere"), 0u);
    EXPECT_EQ(Load("Hammer1"), 2u);
    library_.Sample_Free(1);
    EXPECT_EQ(Load("Chance"), 3u);
}

// Chance loads in other tests once Init has run, so the 0 here comes from the closed library and
// not from the file.
TEST_F(SdlSoundTest, NothingLoadsBeforeTheLibraryIsOpened) {
    EXPECT_EQ(Load("Chance"), 0u);
}

// Handle 0 is what a failed load returns and 5 was never given out; both must be ignored, before
// Init as well as after.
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
    EXPECT_EQ(library_.Playing(), 2);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, note);
    // Handle 0 starts nothing, so the count stays at the two jingles and one note.
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, 0);
    EXPECT_EQ(library_.Playing(), 3);
    library_.StopSound(SoundLibrary::kAllChannels);
    EXPECT_EQ(library_.Playing(), 0);
}

// With four channels the fifth play is dropped. The four already sounding are not cut short to
// make room.
TEST_F(SdlSoundTest, EveryChannelBusyDropsTheRequest) {
    library_.Init(22050, 4, 0);
    const SampleHandle jump = Load("Jump");
    for (int i = 0; i < 5; ++i) library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    EXPECT_EQ(library_.Playing(), 4);
}

// Idle, the output costs nothing: it is closed once nothing has sounded for a quiet spell, and
// the next play opens it again.
TEST_F(SdlSoundTest, TheOutputClosesAfterAQuietSpellAndTheNextPlayOpensIt) {
    library_.Init(22050, 64, 0);
    const SampleHandle jump = Load("Jump");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    ASSERT_TRUE(library_.OutputOpen());
    // Not while a sound plays, however long ago it started.
    EXPECT_FALSE(library_.CloseOutputIfQuiet(Clock::now() + std::chrono::hours(1)));
    library_.StopSound(SoundLibrary::kAllChannels);
    const auto stopped = Clock::now();
    // At the moment of the stop the quiet has lasted no time at all, so the output stays open.
    EXPECT_FALSE(library_.CloseOutputIfQuiet(stopped));
    EXPECT_TRUE(library_.OutputOpen());
    // A quiet of exactly kQuietSpell is enough; it need not be exceeded.
    EXPECT_TRUE(library_.CloseOutputIfQuiet(stopped + MixingSoundLibrary::kQuietSpell));
    EXPECT_FALSE(library_.OutputOpen());
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    EXPECT_TRUE(library_.OutputOpen());
    EXPECT_EQ(library_.Playing(), 1);
    library_.StopSound(SoundLibrary::kAllChannels);

    // A sample that ends by itself starts the spell when it ends.
    kb::test::WriteBytes(SamplePath("Chance"), MakeWav(kb::test::kWavRate / 50));
    const SampleHandle chance = Load("Chance");
    // Closes the output left open by the stop above, so the short sample starts from a closed one.
    library_.CloseOutputIfQuiet(Clock::now() + MixingSoundLibrary::kQuietSpell);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, chance);
    const auto started = Clock::now();
    ASSERT_TRUE(PlayedOut());
    // The sample ended after started, so this time is still short of a full spell after its end. A
    // library that counted from the start of the play would close here and fail.
    EXPECT_FALSE(library_.CloseOutputIfQuiet(started + MixingSoundLibrary::kQuietSpell));
    EXPECT_TRUE(library_.CloseOutputIfQuiet(Clock::now() + MixingSoundLibrary::kQuietSpell));
}

// Freeing must halt the instances before the sample's data goes, since the mixer would otherwise
// still be reading it. The handle is then unknown, so a later play or a second free does nothing.
TEST_F(SdlSoundTest, FreeingAPlayingSampleStopsItAndForgetsTheHandle) {
    library_.Init(22050, 64, 0);
    const SampleHandle jump = Load("Jump");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    library_.Sample_Free(jump);
    EXPECT_EQ(library_.Playing(), 0);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, jump);
    EXPECT_EQ(library_.Playing(), 0);
    library_.Sample_Free(jump);
}

TEST_F(SdlSoundTest, CloseLeavesNothingPlayingAndCanBeOpenedAgain) {
    library_.Init(22050, 64, 0);
    const SampleHandle over = Load("Over");
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, over);
    library_.Close();
    EXPECT_FALSE(library_.IsOpen());
    // The handle dates from before the Close. Playing and freeing it while the library is closed
    // must do nothing, and must not spoil the Init that follows.
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, over);
    library_.Sample_Free(over);
    library_.Init(22050, 64, 0);
    EXPECT_TRUE(library_.IsOpen());
    EXPECT_NE(Load("Over"), 0u);
}

// --- files that are not good samples ----------------------------------------------------------

struct BadFileCase {
    // Becomes the test's name, for which GoogleTest takes only letters, digits and underscores,
    // and no two alike.
    const char* label;
    std::string
        bytes; // the file is removed when this is "-", made a pipe for "|", a folder for "/"
};

// Must stand above kBadFiles: objects of one file are initialised in order, and the Truncated and
// HeaderOnly rows cut pieces from this string.
const std::string kGoodWav = MakeWav(2205);

// Starts from a default WavSpec and applies one change, so a row shows only what sets it apart.
// The parameter is a plain function pointer, which a lambda converts to only if it captures
// nothing.
WavSpec With(void (*change)(WavSpec&)) {
    WavSpec spec;
    change(spec);
    return spec;
}

std::string Wav(void (*change)(WavSpec&)) {
    return MakeWavFile(With(change));
}

// Several rows sit one step outside a limit: rates 7999 and 96001, or 80,001 frames at 8000 a
// second, one more than ten seconds. HalfAFrame declares 2205 * 2 - 1 = 4409 bytes, so the last
// two-byte frame lacks a byte. HeaderOnly keeps 40 of the 44 header bytes and so stops before the
// data length.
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
    // Headers that lie or ask for what no sample of the game is: a rate that would blow up the
    // conversion, sizes beyond the file, formats that are not plain PCM.
    {"OneHertz", Wav([](WavSpec& w) { w.rate = 1; })},
    {"RateBelow8000", Wav([](WavSpec& w) { w.rate = 7999; })},
    {"RateAbove96000", Wav([](WavSpec& w) { w.rate = 96001; })},
    {"DataSizeBeyondTheFile", Wav([](WavSpec& w) { w.dataBytes = 100'000; })},
    {"DataSizeOfFourGigabytes", Wav([](WavSpec& w) { w.dataBytes = 0xffffffff; })},
    {"LongerThanTenSeconds", Wav([](WavSpec& w) { w.rate = 8000, w.frames = 80'001; })},
    {"NoFrames", Wav([](WavSpec& w) { w.frames = 0; })},
    {"HalfAFrame", Wav([](WavSpec& w) { w.dataBytes = 2205 * 2 - 1; })},
    {"Float", Wav([](WavSpec& w) { w.format = 3, w.bits = 32; })},
    {"ADPCM", Wav([](WavSpec& w) { w.format = 2, w.bits = 4, w.blockAlign = 256; })},
    {"TwentyFourBits", Wav([](WavSpec& w) { w.bits = 24; })},
    {"NoChannels", Wav([](WavSpec& w) { w.channels = 0, w.blockAlign = 2; })},
    {"ThreeChannels", Wav([](WavSpec& w) { w.channels = 3; })},
    {"BlockSizeWrong", Wav([](WavSpec& w) { w.blockAlign = 4; })},
    {"DataBeforeFormat", Wav([](WavSpec& w) { w.dataBeforeFormat = true; })},
};

// The three marks first remove the good file, as neither a pipe nor a folder can be made where a
// file stands. For "-" that is all; other contents, the empty string included, overwrite the file.
// It returns void because ASSERT_EQ needs that, and a failure there leaves only this function, not
// the test that called it.
void Spoil(const std::filesystem::path& file, const BadFileCase& bad) {
    if (bad.bytes == "-" || bad.bytes == "|" || bad.bytes == "/") std::filesystem::remove(file);
    if (bad.bytes == "|") {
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
    // An untouched neighbour still loads, so one bad file does not upset the library for the next.
    EXPECT_NE(Load("Note6"), 0u);
}

TEST_P(BadFile, AsNote5TheBankStartsNormallyWithOnlyThatNoteSilent) {
    Spoil(SamplePath("Note5"), GetParam());
    SampleBank bank(library_);
    bank.SoundOn = true;
    int brokenCalls = 0;
    // A lost note does not count as a broken folder: the call succeeds and the callback stays
    // silent.
    EXPECT_TRUE(bank.CaricaSuoni(1, [&] { ++brokenCalls; }));
    EXPECT_EQ(brokenCalls, 0);
    for (int note = 1; note <= SampleBank::kNoteCount; ++note) {
        // Compares two truths: the handle is 0 for note 5 and for no other note.
        EXPECT_EQ(bank.SndNote[note] == 0, note == 5) << "Note" << note;
    }
    bank.Suona(bank.SndNote[5]);
    EXPECT_EQ(library_.Playing(), 0);
    bank.Suona(bank.SndNote[6]);
    EXPECT_EQ(library_.Playing(), 1);
    bank.LiberaSuoni();
}

TEST_P(BadFile, AsChanceTheBankReportsTheBrokenFolderOnce) {
    Spoil(SamplePath("Chance"), GetParam());
    SampleBank bank(library_);
    bank.SoundOn = true;
    int brokenCalls = 0;
    // Unlike a note, a missing Chance makes the whole call fail, and the callback runs exactly
    // once.
    EXPECT_FALSE(bank.CaricaSuoni(2, [&] { ++brokenCalls; }));
    EXPECT_EQ(brokenCalls, 1);
    EXPECT_EQ(bank.SndChance, 0u);
    // Every other load was still made.
    EXPECT_NE(bank.SndStart, 0u);
    EXPECT_NE(bank.SndNote[28], 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.label); });

// Files unlike the game's own that are still good samples, at the edges of what is taken.
struct GoodFileCase {
    const char* label;
    WavSpec spec;
};

// The accepted side of the limits in kBadFiles: 8000 and 96000 are themselves allowed, and 80,000
// frames at 8000 a second are exactly ten seconds. The 33 extra bytes are an odd number, which
// matters because RIFF pads odd chunks to an even length. RiffSizeWrong has a plain spec here, as
// its damage is done in the test.
const GoodFileCase kGoodFiles[] = {
    {"EightBits", With([](WavSpec& w) { w.bits = 8; })},
    {"Stereo", With([](WavSpec& w) { w.channels = 2; })},
    {"Rate8000", With([](WavSpec& w) { w.rate = 8000; })},
    {"Rate96000", With([](WavSpec& w) { w.rate = 96000; })},
    {"TenSecondsExactly", With([](WavSpec& w) { w.rate = 8000, w.frames = 80'000; })},
    {"TagsBeforeTheData", With([](WavSpec& w) { w.extraChunkBytes = 33; })},
    {"RiffSizeWrong", With([](WavSpec&) {})},
};

class GoodFile : public SdlSoundTest, public ::testing::WithParamInterface<GoodFileCase> {};

TEST_P(GoodFile, LoadsAndPlays) {
    std::string bytes = MakeWavFile(GetParam().spec);
    // Byte 4 is the lowest byte of the length in the RIFF header, which WavSpec is not used to
    // change. The loader must not depend on that length being right.
    if (std::string(GetParam().label) == "RiffSizeWrong") bytes[4] = 0x01;
    kb::test::WriteBytes(SamplePath("Note5"), bytes);
    library_.Init(22050, 64, 0);
    const SampleHandle note = Load("Note5");
    ASSERT_NE(note, 0u);
    library_.PlaySound(SoundLibrary::kAnyFreeChannel, note);
    EXPECT_EQ(library_.Playing(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GoodFile, ::testing::ValuesIn(kGoodFiles),
                         [](const auto& info) { return std::string(info.param.label); });

// --- the bank over the real layer ------------------------------------------------------------

class BankOnSdl : public SdlSoundTest, public ::testing::WithParamInterface<int> {};

TEST_P(BankOnSdl, LoadsEverySampleOfAGoodFolder) {
    SampleBank bank(library_);
    bank.SoundOn = true;
    // The callback uses FAIL, so the test fails if the bank reports a good folder as broken.
    EXPECT_TRUE(bank.CaricaSuoni(GetParam(), [] { FAIL() << "folder reported broken"; }));
    const std::vector<SampleHandle> effects = {
        bank.SndChance, bank.SndHammer1, bank.SndHammer2, bank.SndJingle1, bank.SndJingle2,
        bank.SndJump,   bank.SndMiss1,   bank.SndMiss2,   bank.SndOver,    bank.SndStart};
    // Handles are numbered in loading order, so this also fixes the order in which the bank loads:
    // the ten effects get 1 to 10, then note 1 gets 11 and note 28 gets 38.
    for (std::size_t i = 0; i < effects.size(); ++i) EXPECT_EQ(effects[i], i + 1);
    for (int note = 1; note <= SampleBank::kNoteCount; ++note) {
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
    EXPECT_EQ(library_.Playing(), 2);
    bank.Suona(bank.SndNote[1]);
    EXPECT_EQ(library_.Playing(), 3);
    bank.Silenzio();
    EXPECT_EQ(library_.Playing(), 0);
    bank.LiberaSuoni();
}

TEST_P(BankOnSdl, ReleaseClosesTheOutputAndLaterRequestsDoNothing) {
    // The mixer's own state may not be asked once it is closed, so the calls are counted instead.
    std::vector<std::string> calls;
    // The recorder stands between bank and library, so calls holds what the bank asked for, in
    // order.
    kb::RecordingSoundLibrary recorder(
        library_, [&calls](const std::string& line) { calls.push_back(line); });
    SampleBank bank(recorder);
    bank.SoundOn = true;
    ASSERT_TRUE(bank.CaricaSuoni(GetParam(), [] {}));
    // Kept aside before the release, so that the later request still carries a handle that was
    // once good.
    const SampleHandle jump = bank.SndJump;
    bank.Suona(jump);
    bank.LiberaSuoni();
    EXPECT_FALSE(library_.IsOpen());
    EXPECT_EQ(calls.back(), "Close");
    // Emptied so that the last check sees only what is asked after the release. The bank itself
    // must hold the requests back; it is not enough that the closed library would ignore them.
    calls.clear();
    bank.Suona(jump);
    bank.Silenzio();
    EXPECT_TRUE(calls.empty());
}

INSTANTIATE_TEST_SUITE_P(WindowsMMAndDirectSound, BankOnSdl, ::testing::Values(1, 2),
                         [](const auto& info) {
                             return info.param == 1 ? "WindowsMM" : "DirectSound";
                         });

// CaricaSuoni is never called here, so the bank has no handles and the library was never opened.
// Playing, silencing and releasing must still work, and must not open it.
TEST_F(SdlSoundTest, NoSoundReleaseOnANeverOpenedLayer) {
    SampleBank bank(library_);
    bank.Suona(bank.SndJump);
    bank.Silenzio();
    bank.LiberaSuoni();
    EXPECT_FALSE(library_.IsOpen());
}

} // namespace
