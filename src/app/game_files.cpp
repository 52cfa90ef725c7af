#include "app/game_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace kb {

GameFiles TakeGameFiles(int& argc, char** argv) {
    GameFiles files;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::string* into = nullptr;
        std::string_view value;
        bool given = false;
        for (auto [name, field] : {std::pair{std::string_view("--record"), &files.record},
                                   std::pair{std::string_view("--replay"), &files.replay}}) {
            if (arg == name) {
                into = field;
                if (i + 1 < argc) {
                    value = argv[++i];
                    given = true;
                }
            } else if (arg.starts_with(name) && arg.size() > name.size() &&
                       arg[name.size()] == '=') {
                into = field;
                value = arg.substr(name.size() + 1);
                given = true;
            }
        }
        if (arg == "--") {
            // What follows is the toolkit's, untouched.
            for (; i < argc; ++i) argv[kept++] = argv[i];
            break;
        }
        if (!into) {
            argv[kept++] = argv[i];
            continue;
        }
        if (!given || value.empty())
            files.error = std::string(arg) + " takes a file name";
        else if (!into->empty())
            files.error = std::string(arg.substr(0, 8)) + " is given twice";
        else
            *into = std::string(value);
    }
    argc = kept;
    argv[argc] = nullptr;
    if (files.error.empty() && !files.record.empty() && !files.replay.empty())
        files.error = "--record and --replay cannot be given together";
    for (std::string* path : {&files.record, &files.replay}) *path = FromCaller(*path);
    return files;
}

std::string FromCaller(std::string path) {
    const char* caller = std::getenv("KB_CALLER_DIR");
    if (caller && *caller && !path.empty() && path.front() != '/')
        path = std::string(caller) + "/" + path;
    return path;
}

namespace {

// What the recorder writes first: a file that starts so is a recording, which may be replaced.
constexpr std::string_view kRecordingStart = "# Kerno (Brevo), a game recorded";

bool StartsAsARecording(int fd) {
    char head[kRecordingStart.size()];
    const ssize_t n = pread(fd, head, sizeof head, 0);
    return n == static_cast<ssize_t>(sizeof head) &&
           std::string_view(head, sizeof head) == kRecordingStart;
}

// A write with SIGPIPE held back: a pipe whose reader has gone answers EPIPE, and the signal it
// raised is taken away before it is let through, so that the program goes on.
ssize_t WriteHoldingPipeSignal(int fd, const char* data, std::size_t size) {
    sigset_t pipe, before;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool pendingBefore = sigismember(&pending, SIGPIPE) == 1;
    pthread_sigmask(SIG_BLOCK, &pipe, &before);
    const ssize_t n = write(fd, data, size);
    const int error = errno;
    if (n < 0 && error == EPIPE && !pendingBefore) {
        const timespec none{};
        sigtimedwait(&pipe, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    errno = error;
    return n;
}

} // namespace

RecordingFile::~RecordingFile() {
    if (fd_ >= 0) close(fd_);
}

bool RecordingFile::Open(std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = why.empty() ? "--record replaces only a recording, and " + path_ +
                                  " is none: it is left as it was"
                            : "cannot write the recording " + path_ + ": " + why;
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
        return false;
    };
    struct stat info {};
    if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        if (S_ISDIR(info.st_mode)) return refuse(std::strerror(EISDIR));
        // A pipe or a device, written as it is and never waited for.
        fd_ = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        // A pipe with no reader: the game is played unrecorded, and it is said.
        if (fd_ < 0 && errno == ENXIO) Fail(ENXIO);
        if (fd_ >= 0 || failed_) return true;
        return refuse(std::strerror(errno));
    }
    // Not truncated until it is known to be a recording.
    fd_ = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) return refuse(std::strerror(errno));
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse("it changed while it was opened");
    if (info.st_size > 0 && !StartsAsARecording(fd_)) return refuse({});
    if (ftruncate(fd_, 0) != 0) return refuse(std::strerror(errno));
    return true;
}

void RecordingFile::Line(const std::string& line) {
    if (fd_ < 0 || failed_) return;
    const std::string whole = line + '\n';
    // One write a line: what reaches the file is whole lines, and at worst the start of the last.
    const ssize_t n = WriteHoldingPipeSignal(fd_, whole.data(), whole.size());
    if (n == static_cast<ssize_t>(whole.size())) return;
    Fail(n < 0 ? errno : ENOSPC);
}

void RecordingFile::Fail(int error) {
    failed_ = true;
    std::fprintf(stderr, "kernobrevo: the recording %s is not complete: %s\n", path_.c_str(),
                 std::strerror(error));
}

} // namespace kb
