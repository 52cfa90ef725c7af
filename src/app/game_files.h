#pragma once

#include <cstdio>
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

// The recording, written line by line as the game goes: each line reaches the file when it is
// made, so that a run that ends badly keeps what was played. The file is the one named, opened
// as it is; a write that fails is said once on standard error, and the game goes on.
class RecordingFile {
public:
    explicit RecordingFile(std::string path) : path_(std::move(path)) {}
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    // False with the reason in `error` when it cannot be opened for writing.
    bool Open(std::string& error);
    void Line(const std::string& line);

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};

} // namespace kb
