#include "app/game_files.h"

#include <cerrno>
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

RecordingFile::~RecordingFile() {
    if (file_) std::fclose(file_);
}

bool RecordingFile::Open(std::string& error) {
    // "e": the file is not handed on to the programs the menu starts.
    file_ = std::fopen(path_.c_str(), "we");
    if (file_) return true;
    error = "cannot write the recording " + path_ + ": " + std::strerror(errno);
    return false;
}

void RecordingFile::Line(const std::string& line) {
    if (!file_ || failed_) return;
    const bool written = std::fputs(line.c_str(), file_) >= 0 && std::fputc('\n', file_) != EOF &&
                         std::fflush(file_) == 0;
    if (written) return;
    failed_ = true;
    std::fprintf(stderr, "kernobrevo: the recording %s is not complete: %s\n", path_.c_str(),
                 std::strerror(errno));
}

} // namespace kb
