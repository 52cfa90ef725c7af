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

namespace kb {
namespace {

void RemoveFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The keeper: deaf to the signals that end the program (a Ctrl+C reaches the whole group), with
// nothing of the program's output, so that whoever waits for that output does not wait for it.
[[noreturn]] void Keep(const std::string& folder, int programEnd) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(signal, SIG_IGN);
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
        Keep(folder, pipe[0]);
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
