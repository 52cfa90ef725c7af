#include "app/desktop_repeat.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <wayland-client.h>
#include <xcb/xcb.h>
// The XKB header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>

namespace kb {
namespace {

using Repeat = GameKeys::Repeat;

int ToolkitEvery() {
    const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
    return rate > 0 ? 1000 / rate : GameKeys::kUsualRepeat.every;
}

bool OnPlatform(const char* name) {
    return QGuiApplication::platformName() == QLatin1String(name);
}

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// The core keyboard's repeat controls, on the toolkit's own connection (which has announced
// itself to XKB already; the request is repeated, for a connection that has not).
std::optional<Repeat> XkbRepeat() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(c, &xcb_xkb_id);
    if (!xkb || !xkb->present) return std::nullopt;
    const auto use = xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION);
    const auto controls = xcb_xkb_get_controls(c, XCB_XKB_ID_USE_CORE_KBD);
    const Reply<xcb_xkb_use_extension_reply_t> used(xcb_xkb_use_extension_reply(c, use, nullptr),
                                                    &std::free);
    const Reply<xcb_xkb_get_controls_reply_t> reply(
        xcb_xkb_get_controls_reply(c, controls, nullptr), &std::free);
    if (!used || !used->supported || !reply || reply->repeatDelay == 0 ||
        reply->repeatInterval == 0)
        return std::nullopt;
    return Repeat{reply->repeatDelay, reply->repeatInterval};
}

// What a connection of our own learns of the first seat's keyboard. The toolkit's connection is
// not reachable through its public interface, and a keyboard of ours on it would receive the
// window's keys as well; ours has no window, so its keyboard gets nothing but its set-up.
struct SeatProbe {
    wl_seat* seat = nullptr;
    std::uint32_t seatVersion = 0;
    std::uint32_t capabilities = 0;
    std::optional<Repeat> repeat;
};

void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    auto& probe = *static_cast<SeatProbe*>(data);
    if (probe.seat || std::strcmp(interface, wl_seat_interface.name) != 0) return;
    // The repeat information came with version 4.
    probe.seatVersion = std::min<std::uint32_t>(version, 4);
    probe.seat = static_cast<wl_seat*>(
        wl_registry_bind(registry, name, &wl_seat_interface, probe.seatVersion));
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
constexpr wl_registry_listener kRegistry = {Global, GlobalRemove};

void Capabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    static_cast<SeatProbe*>(data)->capabilities = capabilities;
}
void SeatName(void*, wl_seat*, const char*) {}
constexpr wl_seat_listener kSeat = {Capabilities, SeatName};

void Keymap(void*, wl_keyboard*, std::uint32_t, std::int32_t fd, std::uint32_t) {
    close(fd);
}
void Enter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {}
void Leave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
               std::uint32_t) {}
void RepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    if (delay <= 0) return;
    // A rate of 0 says the compositor repeats no key: the game's keys repeat all the same (a
    // held arrow hops on), at the toolkit's rate.
    const int every = rate > 0 ? std::max(1, 1000 / rate) : ToolkitEvery();
    static_cast<SeatProbe*>(data)->repeat = Repeat{delay, every};
}
constexpr wl_keyboard_listener kKeyboard = {Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

std::optional<Repeat> WaylandRepeat() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) return std::nullopt;
    SeatProbe probe;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &probe);
    wl_display_roundtrip(display);
    if (probe.seat) {
        wl_seat_add_listener(probe.seat, &kSeat, &probe);
        wl_display_roundtrip(display);
        if (probe.seatVersion >= 4 && (probe.capabilities & WL_SEAT_CAPABILITY_KEYBOARD)) {
            wl_keyboard* keyboard = wl_seat_get_keyboard(probe.seat);
            wl_keyboard_add_listener(keyboard, &kKeyboard, &probe);
            wl_display_roundtrip(display);
            wl_keyboard_release(keyboard);
        }
        wl_seat_destroy(probe.seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return probe.repeat;
}

} // namespace

GameKeys::Repeat DesktopRepeat() {
    std::optional<Repeat> desktop;
    if (OnPlatform("xcb"))
        desktop = XkbRepeat();
    else if (OnPlatform("wayland"))
        desktop = WaylandRepeat();
    return desktop.value_or(Repeat{GameKeys::kUsualRepeat.delay, ToolkitEvery()});
}

} // namespace kb
