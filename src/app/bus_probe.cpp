/*
 * Finds out, within a time limit, whether a D-Bus bus would leave the program waiting as it
 * starts, and can bring up the accessibility bridge without the buses. AskBuses goes from the
 * session bus to the accessibility bus launcher to the accessibility bus, and stops at the first
 * that is silent. BusProbe runs it on a detached thread; the two sides meet only in a shared state
 * under a mutex, where the thread also leaves the name of the bus it is asking. That name is the
 * answer if the thread itself gets stuck.
 */
#include "app/bus_probe.h"

#include <QAccessible>

#include <dbus/dbus.h>

#include <algorithm>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace kb {
namespace {

using Clock = std::chrono::steady_clock;

// Owns a private connection, which libdbus requires to be closed before its last reference is
// dropped. Every return from AskBuses closes what it opened this way; a connection that was not
// opened is null and skipped.
struct Connection {
    DBusConnection* bus = nullptr;
    ~Connection() {
        if (!bus) return;
        dbus_connection_close(bus);
        dbus_connection_unref(bus);
    }
};

// Silent is kept apart from Refused because only a bus that accepts and then says nothing is
// reported; a refusal comes back at once.
enum class Answer { Answered, Refused, Silent };

// Never less than 1: a deadline passed 300 ms ago gives -300, which becomes 1. libdbus takes -1 as
// a request for its own default timeout, so a negative remainder must not reach it.
int MillisecondsTo(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 1));
}

// A call and its reply, or the reason there is none; the reply's first string into `text`.
Answer Call(DBusConnection* bus, const char* destination, const char* path, const char* interface,
            const char* method, Clock::time_point deadline, std::string* text = nullptr) {
    std::unique_ptr<DBusMessage, decltype(&dbus_message_unref)> call(
        dbus_message_new_method_call(destination, path, interface, method), &dbus_message_unref);
    if (!call) return Answer::Refused;
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(
        bus, call.get(), MillisecondsTo(deadline), &error);
    if (!reply) {
        // An error reply or a lost connection also ends here with no reply, and counts as Refused.
        // The name has to be compared before the error is freed.
        const bool silent = dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) ||
                            dbus_error_has_name(&error, DBUS_ERROR_TIMEOUT);
        dbus_error_free(&error);
        return silent ? Answer::Silent : Answer::Refused;
    }
    // The string belongs to the reply, so it is copied out before the reply is released. A reply
    // without a string leaves `text` as it was and still counts as answered.
    const char* first = nullptr;
    if (text && dbus_message_get_args(reply, nullptr, DBUS_TYPE_STRING, &first, DBUS_TYPE_INVALID))
        *text = first;
    dbus_message_unref(reply);
    return Answer::Answered;
}

// Connects and says hello, as a client of a bus does first.
Answer Hello(Connection& connection, const std::string& address, Clock::time_point deadline) {
    DBusError error;
    dbus_error_init(&error);
    // Private, so that closing it cannot touch a connection that libdbus shares with other code in
    // the process.
    connection.bus = dbus_connection_open_private(address.c_str(), &error);
    if (!connection.bus) {
        dbus_error_free(&error);
        return Answer::Refused;
    }
    dbus_connection_set_exit_on_disconnect(connection.bus, false);
    return Call(connection.bus, DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello",
                deadline);
}

} // namespace

BusAddresses BusAddressesOfEnvironment() {
    const auto get = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    return {get("DBUS_SESSION_BUS_ADDRESS"), get("XDG_RUNTIME_DIR"), get("AT_SPI_BUS_ADDRESS")};
}

BusesFound AskBuses(const BusAddresses& buses, std::chrono::milliseconds budget,
                    const std::function<void(const std::string&)>& asking) {
    // libdbus may be in use on another thread at the same time, so its locks are set up before the
    // first call here.
    dbus_threads_init_default();
    // One deadline serves all the calls: with a budget of 1000 ms, a session bus that takes 700
    // leaves 300 for the rest.
    const Clock::time_point deadline = Clock::now() + budget;
    std::string accessibility = buses.accessibility;
    if (accessibility.empty()) {
        std::string session = buses.session;
        // A runtime folder of /run/user/1000 gives unix:path=/run/user/1000/bus. A session address
        // that is set takes precedence over it.
        if (session.empty() && !buses.runtimeFolder.empty())
            session = "unix:path=" + buses.runtimeFolder + "/bus";
        if (session.empty()) return {.silent = std::nullopt, .noSessionBus = true};
        const std::string sessionBus = "the session bus (" + session + ")";
        if (asking) asking(sessionBus);
        Connection connection;
        switch (Hello(connection, session, deadline)) {
        case Answer::Silent:
            return {.silent = sessionBus};
        case Answer::Refused:
            // Only an address made up from the runtime folder counts as no session bus when it
            // refuses; one named in the environment does not.
            return {.silent = std::nullopt, .noSessionBus = buses.session.empty()};
        case Answer::Answered:
            break;
        }
        const std::string launcher = "the accessibility bus launcher (org.a11y.Bus)";
        if (asking) asking(launcher);
        switch (Call(connection.bus, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                     deadline, &accessibility)) {
        case Answer::Silent:
            return {.silent = launcher};
        case Answer::Refused:
            return {};
        case Answer::Answered:
            break;
        }
    }
    // The launcher answered but gave no address, so there is no further bus to ask.
    if (accessibility.empty()) return {};
    const std::string accessibilityBus = "the accessibility bus (" + accessibility + ")";
    if (asking) asking(accessibilityBus);
    Connection connection;
    if (Hello(connection, accessibility, deadline) == Answer::Silent)
        return {.silent = accessibilityBus};
    return {};
}

bool CanStartSessionBus(const std::string& path) {
    const auto runnable = [](const std::string& file) { return access(file.c_str(), X_OK) == 0; };
    if (runnable("/usr/bin/dbus-launch")) return true;
    // The bound is `<=` so that an empty last entry is visited too: "/a:" gives "/a", then "." at
    // start 3, and an empty path gives "." once.
    for (std::size_t start = 0; start <= path.size();) {
        const std::size_t end = std::min(path.find(':', start), path.size());
        // An empty entry is the current folder.
        const std::string folder = end > start ? path.substr(start, end - start) : ".";
        if (runnable(folder + "/dbus-launch")) return true;
        start = end + 1;
    }
    return false;
}

// The mutex guards every other field. `found` has its meaning only once `finished` is true.
struct BusProbe::Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    BusesFound found;
    std::string asking; // the bus being asked
};

// What the probe's thread may take beyond its calls' time limits, to end.
constexpr std::chrono::milliseconds kGrace(250);

// The environment is read here, on the constructing thread, before the new thread starts, so later
// changes to the variables do not reach the probe. With a budget of 1000 ms the deadline lies 1250
// ms ahead.
BusProbe::BusProbe(std::chrono::milliseconds budget)
    : deadline_(Clock::now() + budget + kGrace), shared_(std::make_shared<Shared>()) {
    // The thread holds the shared state too: one stuck past the deadline keeps it to the end.
    std::thread([shared = shared_, budget, buses = BusAddressesOfEnvironment()] {
        BusesFound found = kb::AskBuses(buses, budget, [&shared](const std::string& bus) {
            // Held only while the name is stored, not during the call that follows, so SilentBus
            // can read it while the thread is stuck.
            const std::lock_guard lock(shared->mutex);
            shared->asking = bus;
        });
        const std::lock_guard lock(shared->mutex);
        shared->found = std::move(found);
        shared->finished = true;
        shared->done.notify_all();
    }).detach();
}

BusProbe::~BusProbe() = default;

std::optional<std::string> BusProbe::SilentBus() {
    std::unique_lock lock(shared_->mutex);
    // The condition is tested before waiting, so a probe that has already finished costs no wait.
    // With no name stored yet, the thread has not reached its first bus, and the session bus is
    // named in its place.
    if (!shared_->done.wait_until(lock, deadline_, [this] { return shared_->finished; }))
        return shared_->asking.empty() ? std::string("the session bus") : shared_->asking;
    return shared_->found.silent;
}

bool BusProbe::NoSessionBus() const {
    const std::lock_guard lock(shared_->mutex);
    // Does not wait: while the probe is still running the answer is false.
    return shared_->finished && shared_->found.noSessionBus;
}

void MakeAccessibilityWithoutBuses() {
    // An unset variable is kept apart from an empty one, so that restoring removes it instead of
    // setting it to nothing.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const std::optional<std::string> session = saved("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> accessibility = saved("AT_SPI_BUS_ADDRESS");
    // An address of no known kind: the session bus fails at once, and without it the bridge
    // looks for no accessibility bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "none:", 1);
    unsetenv("AT_SPI_BUS_ADDRESS");
    // Called for its effect, not its result, and it must stay between the change of the variables
    // and their restoring.
    QAccessible::isActive(); // makes the bridge, now
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    restore("DBUS_SESSION_BUS_ADDRESS", session);
    restore("AT_SPI_BUS_ADDRESS", accessibility);
}

void StartWithoutAccessibility(const std::string& silentBus) {
    std::fprintf(stderr, "kernobrevo: %s does not answer; starting without accessibility\n",
                 silentBus.c_str());
    MakeAccessibilityWithoutBuses();
}

} // namespace kb
