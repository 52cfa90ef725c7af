#pragma once

#include <string>
#include <utility>

namespace kb {

// The files a run may be given: a game to record, or one to replay.
struct GameFiles {
    std::string record; // --record FILE
    std::string replay; // --replay FILE
    std::string error;  // what is wrong with the arguments, if anything
};

// Takes --record FILE and --replay FILE (or --record=FILE, --replay=FILE) out of the arguments,
// so that the toolkit is given the rest as before.
GameFiles TakeGameFiles(int& argc, char** argv);

// A file named by whoever started the program: the installed commands start it in its data
// folder and say in KB_CALLER_DIR where they were called, and a relative name is taken there.
std::string FromCaller(std::string path);

// The recording, written line by line as the game goes: each line reaches the file whole when it
// is made, so that a run that ends badly keeps what was played (a line cut short by a full disk
// is one with no newline, which the readers take as the end). Only a recording, an empty file or
// a new one is replaced; a pipe or a device is written as it is, never waited for: a pipe with no
// reader, or one whose reader has gone or lags, ends the recording. A write that fails is said
// once on standard error, the recording ends there, and the game goes on.
class RecordingFile {
public:
    explicit RecordingFile(std::string path) : path_(std::move(path)) {}
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // False with the reason in `error` when it may not or cannot be opened for writing.
    bool Open(std::string& error);
    void Line(const std::string& line);
    // The recording has ended early: a write failed, or the file could not take it.
    bool Failed() const { return failed_; }

private:
    void Fail(int error);

    std::string path_;
    int fd_ = -1;
    bool failed_ = false;
};

} // namespace kb
