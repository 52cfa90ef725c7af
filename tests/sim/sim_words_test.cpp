// How the simulator reads a line: only blanks part its words.
#include "script/line.h"
#include "sim/sim_session.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kb {
namespace {

struct LineCase {
    const char* line;
    std::optional<std::string> error;
    const char* printed = "";
};

// A vertical tab, a form feed or a CR inside a line is part of a word, whichever command it
// is in and whichever word; at the end of a line it is not part of the line.
const LineCase kLines[] = {
    {"print\treadout", std::nullopt, "readout 1200\n"},
    {"  print readout \t\v\f\r", std::nullopt, "readout 1200\n"},
    {"print\vreadout", "unknown command print\vreadout"},
    {"print\freadout", "unknown command print\freadout"},
    {"print\rreadout", "unknown command print\rreadout"},
    {"\vprint readout", "unknown command \vprint"},
    {"print readout\vlit", "nothing to print called readout\vlit"},
    {"select\v(no sound)", "unknown command select\v(no"},
    {"wait 5\v6", "wait takes a number of milliseconds from 0 to 10^12"},
    {"trace on\roff", "trace takes on or off"},
    {"key down\fctrl", "key takes down, up or repeat and a key"},
    {"key down ctrl\vleft", "no key ctrl\vleft"},
    {"mouse down\vgamea", "mouse takes down, up or move and a control"},
    {"mouse down gamea\fright", "no control gamea\fright"},
    {"menu about\rexit", "no menu item about\rexit"},
};

TEST(SimLine, OnlyBlanksPartWords) {
    std::ostringstream out;
    SimSession session(out);
    for (const LineCase& c : kLines) {
        out.str({});
        EXPECT_EQ(session.Execute(c.line), c.error) << testing::PrintToString(c.line);
        EXPECT_EQ(out.str(), c.printed) << testing::PrintToString(c.line);
    }
    EXPECT_FALSE(session.Ended());
}

// As the simulator's main reads its standard input: a last line with no newline after it was cut
// short, and the script ends before it.
TEST(SimLine, ACutLastLineEndsTheScript) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"print readout\nkey up", {"print readout"}},
        {"print readout\nkey up\n", {"print readout", "key up"}},
        {"wait 5", {}},
        {"", {}},
        {"\n\n", {"", ""}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        script::LineSource source;
        std::vector<std::string> lines;
        std::string line;
        int number = 0;
        while (source.Next(in, line, number)) lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.text);
        EXPECT_EQ(number, static_cast<int>(c.lines.size()));
    }
}

} // namespace
} // namespace kb

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
