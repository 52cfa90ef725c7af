// The recording's file: what it replaces, and a write that fails (a pipe whose reader has gone,
// a full disk, a pipe that cannot take a whole line) ends the recording and nothing else.
#include "app/game_files.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kb {
namespace {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordingFileTest : public ::testing::Test {
protected:
    std::string Path(const char* name) const {
        return folder_.filePath(QString::fromLatin1(name)).toStdString();
    }
    QTemporaryDir folder_;
};

TEST_F(RecordingFileTest, ReplacesOnlyARecordingAnEmptyFileOrNone) {
    struct Case {
        const char* held; // none: no file
        bool replaced;
    };
    // A file counts as a recording by its full heading: the last case begins with the same words
    // but stops short, and is kept like the settings file before it.
    const Case cases[] = {
        {nullptr, true},
        {"", true},
        {"# Kerno (Brevo), a game recorded as it was played: kernobrevo-sim < FILE\nwait 5\n",
         true},
        {"[General]\nHiScoreA=120\n", false},
        {"# Kerno (Brevo)\n", false},
    };
    for (const Case& c : cases) {
        const std::string path = Path("game.sim");
        // All cases share one path, so what the previous one left is removed first; on the first
        // round there is nothing to remove, and the failure is ignored.
        unlink(path.c_str());
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before Open looks at it.
        if (c.held) std::ofstream(path) << c.held;
        RecordingFile file(path);
        std::string error;
        EXPECT_EQ(file.Open(error), c.replaced) << (c.held ? c.held : "(none)");
        if (c.replaced) {
            file.Line("play");
            // Read while the recording is still open: Line must have passed its text on by the
            // time it returns. Nothing of the old content may remain.
            EXPECT_EQ(Read(path), "play\n");
        } else {
            EXPECT_EQ(error, "--record replaces only a recording, and " + path +
                                 " is none: it is left as it was");
            EXPECT_EQ(Read(path), c.held);
        }
    }
}

TEST_F(RecordingFileTest, APipeWithNoReaderIsNotWaitedFor) {
    const std::string path = Path("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    RecordingFile file(path);
    std::string error;
    testing::internal::CaptureStderr();
    // Opening a pipe for writing normally waits for a reader. Without waiting it fails with ENXIO,
    // which Open does not report as its own failure: it returns true, and the recording is marked
    // as failed instead.
    EXPECT_TRUE(file.Open(error));
    file.Line("play");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kernobrevo: the recording " + path + " is not complete: " + std::strerror(ENXIO) +
                  "\n");
    EXPECT_TRUE(file.Failed());
}

TEST_F(RecordingFileTest, APipeWhoseReaderLeftEndsTheRecordingAndTheProgramGoesOn) {
    const std::string path = Path("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // O_NONBLOCK lets the reading end open before there is a writer; without it the test would
    // hang here.
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    RecordingFile file(path);
    std::string error;
    ASSERT_TRUE(file.Open(error)) << error;
    file.Line("select (no sound)");
    char got[64] = {};
    // "select (no sound)" is 17 characters, and the newline makes 18.
    EXPECT_EQ(read(reader, got, sizeof got), 18);
    // With the last reader gone, the next write to the pipe fails with EPIPE.
    close(reader);
    testing::internal::CaptureStderr();
    // A SIGPIPE would end this test program here.
    file.Line("play");
    // The recording has already ended, so this line must add no second message to the one expected
    // below.
    file.Line("wait 5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kernobrevo: the recording " + path + " is not complete: " + std::strerror(EPIPE) +
                  "\n");
    EXPECT_TRUE(file.Failed());
}

TEST_F(RecordingFileTest, AFullDiskEndsTheRecordingOnce) {
    // On Linux this device opens like a file, but every write to it fails with ENOSPC, so the
    // failure comes at the first line and not in Open.
    RecordingFile file("/dev/full");
    std::string error;
    ASSERT_TRUE(file.Open(error)) << error;
    testing::internal::CaptureStderr();
    file.Line("play");
    file.Line("wait 5");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "kernobrevo: the recording /dev/full is not complete: " +
                  std::string(std::strerror(ENOSPC)) + "\n");
    EXPECT_TRUE(file.Failed());
}

TEST_F(RecordingFileTest, ALineThatDoesNotFitWholeIsTheLastAndHasNoNewline) {
    const std::string path = Path("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // The kernel may grant more than the size asked for, so the test goes by the capacity
    // returned.
    const int room = fcntl(reader, F_SETPIPE_SZ, 4096);
    ASSERT_GT(room, 0);
    RecordingFile file(path);
    std::string error;
    ASSERT_TRUE(file.Open(error)) << error;
    testing::internal::CaptureStderr();
    // Longer than the empty pipe can hold: with room at 4096, the line and its newline come to
    // 4107 bytes.
    file.Line(std::string(static_cast<std::size_t>(room) + 10, 'w'));
    file.Line("play");
    // Ends the capture; the wording of the message is left to the other tests.
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(file.Failed());
    std::string got(static_cast<std::size_t>(room) * 2, '\0');
    const ssize_t n = read(reader, got.data(), got.size());
    close(reader);
    // A failed read returns -1, which would turn into a huge size if it were not raised to 0.
    got.resize(static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    // The missing newline is how a reader can tell that the last line was cut; neither the rest of
    // it nor "play" may follow.
    EXPECT_EQ(got.find('\n'), std::string::npos);
}

} // namespace
} // namespace kb
