#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kb {

// The buses the toolkit's accessibility bridge waits on, with no limit of time, as the program
// starts: the session bus (its Hello, then whether org.a11y.Bus is there), the accessibility
// bus launcher on it (GetAddress) and the accessibility bus itself (its Hello). A bus that is
// absent or refuses costs nothing; one that accepts and never answers would hold the program
// before its launcher for good.
struct BusAddresses {
    std::string session;       // DBUS_SESSION_BUS_ADDRESS; empty: the user's runtime folder's
    std::string runtimeFolder; // XDG_RUNTIME_DIR
    std::string accessibility; // AT_SPI_BUS_ADDRESS; empty: asked of the session bus
};

// From the environment.
BusAddresses BusAddressesOfEnvironment();

// What asking the buses came to.
struct BusesFound {
    // The bus that did not answer in time ("the session bus (ADDRESS)"), if one did not.
    std::optional<std::string> silent;
    // No accessibility bus named, and no session bus where libdbus looks before it starts one
    // of its own through the X display: none named, none in the runtime folder.
    bool noSessionBus = false;
};

// Asks each bus in turn, all within `budget`, telling `asking` of each before it is asked. A bus
// that answered, refused or is not there is not silent. (libdbus keeps to the limit once a
// connection is made; its authentication may outlast it.)
BusesFound AskBuses(const BusAddresses& buses, std::chrono::milliseconds budget,
                    const std::function<void(const std::string&)>& asking = {});

// Whether libdbus can start a session bus through the X display: it runs `dbus-launch` from
// /usr/bin or else from a folder of `path` (as PATH is written), in a fork of the process.
bool CanStartSessionBus(const std::string& path);

// AskBuses on a thread of its own, started here, beside the making of the application: the
// answer is taken before the toolkit's accessibility first starts. A probe stuck a moment past
// its budget (a connection that does not even complete) counts as silent, and its thread is
// left to end with the process.
class BusProbe {
public:
    explicit BusProbe(std::chrono::milliseconds budget);
    ~BusProbe();
    BusProbe(const BusProbe&) = delete;
    BusProbe& operator=(const BusProbe&) = delete;

    std::optional<std::string> SilentBus();
    // Known only once SilentBus() has said none was silent.
    bool NoSessionBus() const;

private:
    struct Shared;
    std::chrono::steady_clock::time_point deadline_;
    std::shared_ptr<Shared> shared_;
};

// The toolkit's accessibility bridge made now, kept from the session and accessibility buses
// while it starts, so that it starts without one. The environment is the user's again afterwards,
// for the programs the menu starts.
void MakeAccessibilityWithoutBuses();

// Where a bus does not answer: the bridge is made without the buses, and the run says so on
// standard error in one line.
void StartWithoutAccessibility(const std::string& silentBus);

} // namespace kb
