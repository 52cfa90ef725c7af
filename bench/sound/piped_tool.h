#pragma once
// A tool the sound benches run beside them (parec, pacat), its standard input or output a pipe
// to us.

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace kb::bench {

struct PipedTool {
    pid_t pid = -1;
    // Our end of the pipe: what it writes, or where we write to it.
    int fd = -1;
};

// Starts `argv` (found on PATH) with `its` (STDIN_FILENO or STDOUT_FILENO) the other end of a
// pipe; pid -1 if it did not start.
inline PipedTool StartPiped(std::vector<std::string> argv, int its) {
    PipedTool tool;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return tool;
    const int theirs = its == STDIN_FILENO ? ends[0] : ends[1];
    tool.fd = its == STDIN_FILENO ? ends[1] : ends[0];
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, its);
    if (posix_spawnp(&tool.pid, args[0], &actions, nullptr, args.data(), environ) != 0)
        tool.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(theirs);
    return tool;
}

// parec's arguments for `source` as raw stereo 16-bit frames at `rate`, in the smallest pieces.
inline std::vector<std::string> ParecArguments(const std::string& source, int rate) {
    return {"parec",           "--device=" + source, "--rate=" + std::to_string(rate),
            "--raw",           "--format=s16le",     "--channels=2",
            "--latency-msec=1"};
}

} // namespace kb::bench
