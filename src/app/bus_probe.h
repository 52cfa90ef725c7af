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

// Asks each bus in turn, all within `budget`, telling `asking` of each before it is asked. Says
// which bus did not answer in time ("the session bus (ADDRESS)"), or none when each answered,
// refused or is not there. (libdbus keeps to the limit once a connection is made; its
// authentication may outlast it.)
std::optional<std::string> SilentBus(const BusAddresses& buses, std::chrono::milliseconds budget,
                                     const std::function<void(const std::string&)>& asking = {});

// SilentBus on a thread of its own, started here, beside the making of the application: the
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

private:
    struct Shared;
    std::chrono::steady_clock::time_point deadline_;
    std::shared_ptr<Shared> shared_;
};

// Where a bus does not answer: the toolkit is kept from the session and accessibility buses
// while its accessibility bridge starts, so that it starts without one, and the run says so on
// standard error in one line. The environment is the user's again afterwards, for the programs
// the menu starts.
void StartWithoutAccessibility(const std::string& silentBus);

} // namespace kb
