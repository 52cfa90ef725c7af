#include "app/own_store_folder.h"

#include "app/title.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>

namespace kb {
namespace {

constexpr std::initializer_list<int> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Holds back the signals that end the program while the folder exists with no keeper yet: one
// that came between the two would leave the folder behind for good. Held back, it ends the
// program once the keeper watches.
class EndingSignalsHeldBack {
public:
    EndingSignalsHeldBack() {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : kEndingSignals) sigaddset(&ending, signal);
        sigprocmask(SIG_BLOCK, &ending, &before_);
    }
    ~EndingSignalsHeldBack() { Release(); }
    EndingSignalsHeldBack(const EndingSignalsHeldBack&) = delete;
    EndingSignalsHeldBack& operator=(const EndingSignalsHeldBack&) = delete;
    void Release() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_{};
};

void RemoveFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The keeper: deaf to the signals that end the program (a Ctrl+C reaches the whole group), with
// nothing of the program's output, so that whoever waits for that output does not wait for it.
[[noreturn]] void Keep(const std::string& folder, int programEnd, EndingSignalsHeldBack& held) {
    for (const int signal : kEndingSignals) std::signal(signal, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // Ignored now, those held back are dropped.
    held.Release();
    const int null = open("/dev/null", O_RDWR);
    for (const int fd : {0, 1, 2}) dup2(null, fd);
    char byte = 0;
    while (read(programEnd, &byte, 1) < 0 && errno == EINTR) {
    }
    RemoveFolder(folder);
    _exit(0);
}

} // namespace

std::unique_ptr<OwnStoreFolder> OwnStoreFolder::Make(std::string& error) {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + kTitle + "-XXXXXX";
    EndingSignalsHeldBack held;
    if (!mkdtemp(folder.data())) {
        error = "cannot make a folder for the settings of the run: " +
                std::string(std::strerror(errno));
        return nullptr;
    }
    int pipe[2];
    if (pipe2(pipe, O_CLOEXEC) != 0) {
        RemoveFolder(folder);
        error = "cannot watch the settings of the run: " + std::string(std::strerror(errno));
        return nullptr;
    }
    const pid_t keeper = fork();
    if (keeper == 0) {
        close(pipe[1]);
        Keep(folder, pipe[0], held);
    }
    close(pipe[0]);
    if (keeper < 0) {
        close(pipe[1]);
        RemoveFolder(folder);
        error = "cannot watch the settings of the run: " + std::string(std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<OwnStoreFolder>(new OwnStoreFolder(folder, pipe[1]));
}

OwnStoreFolder::~OwnStoreFolder() {
    RemoveFolder(folder_);
    close(keeper_);
}

QString OwnStoreFolder::StoreFile() const {
    return QString::fromStdString(folder_ + "/KernoBrevo.conf");
}

} // namespace kb
