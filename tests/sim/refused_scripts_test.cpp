// One verdict: a script the simulator refuses, the program's --replay refuses at the same line
// with the same words (the script driver under node too: tests/web/sim.test.js reads the same
// table).
#include "app/replay_player.h"
#include "sim/sim_session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#ifndef KB_REFUSED_SCRIPTS
#error "KB_REFUSED_SCRIPTS is the table's path, given by the build"
#endif

namespace kb {
namespace {

struct RefusedScript {
    std::string script; // its lines, each ending in a newline
    std::string error;  // "line N: REASON"
};

std::vector<RefusedScript> Table() {
    std::vector<RefusedScript> cases;
    std::ifstream in(KB_REFUSED_SCRIPTS);
    for (std::string row; std::getline(in, row);) {
        if (row.empty() || row[0] == '#') continue;
        const std::size_t tab = row.find('\t');
        RefusedScript c{row.substr(0, tab) + "\n", row.substr(tab + 1)};
        for (std::size_t at; (at = c.script.find("\\n")) != std::string::npos;)
            c.script.replace(at, 2, "\n");
        cases.push_back(c);
    }
    return cases;
}

// What the simulator says of the script: the first line it refuses, as "line N: REASON".
std::optional<std::string> SimVerdict(const std::string& script) {
    std::ostringstream out;
    SimSession session(out);
    std::istringstream in(script);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (const auto error = session.Execute(line))
            return "line " + std::to_string(number) + ": " + *error;
    return std::nullopt;
}

std::optional<std::string> ReplayVerdict(const std::string& script) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("game.sim")).toStdString();
    std::ofstream(path) << script;
    std::string error;
    if (ReplayScript::Load(path, error)) return std::nullopt;
    return error;
}

TEST(RefusedScripts, TheSimulatorAndTheReplayRefuseEachAlike) {
    const std::vector<RefusedScript> cases = Table();
    ASSERT_FALSE(cases.empty());
    for (const RefusedScript& c : cases) {
        EXPECT_EQ(SimVerdict(c.script), c.error) << testing::PrintToString(c.script);
        EXPECT_EQ(ReplayVerdict(c.script), c.error) << testing::PrintToString(c.script);
    }
}

} // namespace
} // namespace kb
