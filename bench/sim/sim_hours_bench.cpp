// Hours of a played game through kernobrevo-sim, as a script reaches it: the simulator is
// started in a run folder of its own, then fed one virtual hour of script at a time, each
// ended by a `print state` whose answer marks that the hour has been played. After each hour
// the CPU the simulator's threads have used (their scheduler's run time, to the nanosecond) and
// its resident memory are read from /proc.
//
// The hour: Game B (started again whenever it may have ended), Kerno moved left and right and
// striking at the pace of a player, each key held a moment; a pseudo-random but fixed sequence.
//
// usage: bench-sim-hours SIM RUN_DIR [HOURS] [SOUND-ENTRY]
//        bench-sim-hours --script HOURS [SOUND-ENTRY]   prints the script instead, to profile
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr long long kHour = 3600LL * 1000;

// A fixed sequence, so that every run plays the same game.
class Lcg {
public:
    int Below(int n) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(n));
    }

private:
    std::uint64_t state_ = 20261230;
};

// One hour of play, from wherever the clock stands.
std::string HourOfPlay(Lcg& random) {
    static const char* const kKeys[] = {"left", "right", "ctrl", "ctrl"};
    std::ostringstream script;
    long long played = 0;
    long long sinceStart = kHour;
    while (played < kHour) {
        if (sinceStart >= 90000) {
            script << "mouse down gameb\nmouse up gameb\n";
            sinceStart = 0;
        }
        const char* key = kKeys[random.Below(4)];
        const int held = 40 + random.Below(160);
        const int between = 150 + random.Below(900);
        script << "key down " << key << "\nwait " << held << "\nkey up " << key << "\nwait "
               << between << '\n';
        played += held + between;
        sinceStart += held + between;
    }
    return script.str();
}

// The CPU of every thread of the process so far, in nanoseconds.
long long CpuNanoseconds(pid_t pid) {
    long long total = 0;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    for (const auto& task : fs::directory_iterator(tasks)) {
        std::ifstream stat(task.path() / "schedstat");
        long long ran = 0;
        if (stat >> ran) total += ran;
    }
    return total;
}

// A field of /proc/PID/status, in kB.
long long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atoll(line.c_str() + field.size() + 1);
    return -1;
}

class Sim {
public:
    Sim(const std::string& program, const fs::path& folder) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) std::exit(1);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            if (chdir(folder.c_str()) != 0) _exit(127);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Sim() {
        std::fclose(to_);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, from_)) {
        }
        std::fclose(from_);
        waitpid(pid_, nullptr, 0);
    }

    // Feeds the script and waits until the simulator has played it.
    void Play(const std::string& script) {
        std::fputs(script.c_str(), to_);
        std::fputs("print state\n", to_);
        std::fflush(to_);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, from_))
            if (std::string(buffer).rfind("state ", 0) == 0) return;
        std::fprintf(stderr, "the simulator ended early\n");
        std::exit(1);
    }
    pid_t Pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

} // namespace

std::string Opening(const std::string& entry) {
    return "clock 00:02:00.000\nselect " + entry + "\nplay\n";
}

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--script") {
        Lcg random;
        std::fputs(Opening(argc > 3 ? argv[3] : "(no sound)").c_str(), stdout);
        for (int h = std::atoi(argv[2]); h > 0; --h) std::fputs(HourOfPlay(random).c_str(), stdout);
        return 0;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SIM RUN_DIR [HOURS] [SOUND-ENTRY]\n", argv[0]);
        return 2;
    }
    const std::string program = fs::absolute(argv[1]);
    const fs::path runDir = fs::absolute(argv[2]);
    const int hours = argc > 3 ? std::max(2, std::atoi(argv[3])) : 10;
    const std::string entry = argc > 4 ? argv[4] : "(no sound)";

    // A folder of its own: the sounds, and settings that no other run sees.
    char pattern[] = "/tmp/kb-sim-hours-XXXXXX";
    const fs::path work = mkdtemp(pattern);
    fs::copy(runDir / "SOUND", work / "SOUND", fs::copy_options::recursive);
    setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);

    std::vector<double> perHour;
    long long rssFirst = 0, rssLast = 0, startCpu = 0;
    {
        Sim sim(program, work);
        sim.Play(Opening(entry));
        startCpu = CpuNanoseconds(sim.Pid());
        Lcg random;
        long long before = startCpu;
        for (int h = 1; h <= hours; ++h) {
            sim.Play(HourOfPlay(random));
            const long long now = CpuNanoseconds(sim.Pid());
            perHour.push_back(static_cast<double>(now - before) / 1e6);
            before = now;
            const long long rss = StatusKb(sim.Pid(), "VmRSS");
            if (h == 1) rssFirst = rss;
            rssLast = rss;
            if (h == 1 || h == hours || h % 10 == 0)
                std::printf("after hour %d: resident %lld kB\n", h, rss);
        }
        std::printf("peak resident %lld kB\n", StatusKb(sim.Pid(), "VmHWM"));
    }
    fs::remove_all(work);

    std::vector<double> sorted = perHour;
    std::sort(sorted.begin(), sorted.end());
    std::printf("start-up and PLAY: %.1f ms of CPU\n", static_cast<double>(startCpu) / 1e6);
    std::printf("CPU per virtual hour, %d hours: median %.1f ms, range %.1f-%.1f ms\n", hours,
                sorted[sorted.size() / 2], sorted.front(), sorted.back());
    std::printf("resident memory, hour 1 to hour %d: %lld kB to %lld kB (%+lld kB)\n", hours,
                rssFirst, rssLast, rssLast - rssFirst);
    return 0;
}
