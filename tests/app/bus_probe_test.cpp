/*
 * Asks the bus probe about addresses where nothing answers, and about search paths with and
 * without a dbus-launch that can be run. The first part runs one body over a table of address
 * sets. The second builds a throwaway folder, rewrites the script in it with other permissions
 * between calls, and removes the folder afterwards.
 */
#include "app/bus_probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

namespace kb {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

struct Buses {
    const char* what;
    BusAddresses addresses;
    bool noSessionBus;
};

void PrintTo(const Buses& b, std::ostream* os) {
    *os << b.what;
}

class NoSessionBus : public testing::TestWithParam<Buses> {};

// libdbus starts a bus of its own only where none is named and none is in the runtime folder; a
// named bus that refuses fails the connection instead.
TEST_P(NoSessionBus, OnlyWhereLibdbusWouldStartOne) {
    const BusesFound found = AskBuses(GetParam().addresses, milliseconds(500));
    EXPECT_EQ(found.noSessionBus, GetParam().noSessionBus);
    EXPECT_FALSE(found.silent.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Buses, NoSessionBus,
    testing::Values(
        Buses{"none named, no runtime folder", {"", "", ""}, true},
        Buses{"none named, none in the runtime folder", {"", "/nonexistent-runtime", ""}, true},
        Buses{"a session bus named that refuses", {"unix:path=/nonexistent/bus", "", ""}, false},
        Buses{"an accessibility bus named that refuses",
              {"", "", "unix:path=/nonexistent/at-spi"},
              false}));

class SessionBusStarter : public testing::Test {
protected:
    void SetUp() override {
        if (access("/usr/bin/dbus-launch", X_OK) == 0)
            GTEST_SKIP() << "this machine has /usr/bin/dbus-launch";
        // The process id keeps two runs at the same time apart, so the TearDown of one cannot
        // delete the folder of the other.
        folder_ = fs::temp_directory_path() / ("kb-bus-probe-" + std::to_string(getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // TearDown runs after a skip too, with folder_ never set; this overload reports through
        // the code instead of throwing.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    void Put(fs::perms perms) {
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete before its permissions change.
        std::ofstream(folder_ / "dbus-launch") << "#!/bin/sh\nexit 1\n";
        fs::permissions(folder_ / "dbus-launch", perms);
    }
    fs::path folder_;
};

TEST_F(SessionBusStarter, IsARunnableDbusLaunchInAFolderOfThePath) {
    const std::string path = "/nonexistent:" + folder_.string();
    EXPECT_FALSE(CanStartSessionBus(path));
    // Owner write stays on because the next Put opens the same file for writing again.
    Put(fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(CanStartSessionBus(path)) << "a dbus-launch that cannot be run";
    Put(fs::perms::owner_all);
    EXPECT_TRUE(CanStartSessionBus(path));
    EXPECT_FALSE(CanStartSessionBus("/nonexistent"));
}

} // namespace
} // namespace kb
