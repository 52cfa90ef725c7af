#pragma once
// A process's CPU time and context switches (its wake-ups), summed over its threads alive now; a
// thread that ends between two readings takes its share with it, which can only make the
// figures smaller.

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>

namespace kb::bench {

struct ThreadTotals {
    double cpuNs = 0;
    double switches = 0;
};

// Of the process whose /proc folder is `process` ("/proc/self", "/proc/PID").
inline ThreadTotals Totals(const std::string& process) {
    ThreadTotals totals;
    const std::string tasks = process + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return totals;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + entry->d_name;
        std::ifstream schedstat(task + "/schedstat");
        double ns = 0;
        if (schedstat >> ns) totals.cpuNs += ns;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);) {
            // voluntary_ctxt_switches and nonvoluntary_ctxt_switches
            if (line.find("ctxt_switches:") == std::string::npos) continue;
            std::istringstream value(line.substr(line.find(':') + 1));
            double n = 0;
            value >> n;
            totals.switches += n;
        }
    }
    closedir(dir);
    return totals;
}

} // namespace kb::bench
