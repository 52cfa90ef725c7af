#include "app/x11_out_of_reach.h"

#include "app/x11_properties.h"

#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace kb {
namespace {

// ICCCM's WM_HINTS: nine values, the first the flags saying which are set, the second the input
// hint.
constexpr uint32_t kInputHint = 1;
constexpr std::size_t kHintValues = 9;

constexpr std::array<const char*, 3> kLeftOut{
    "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_KDE_NET_WM_STATE_SKIP_SWITCHER"};

void TakeInput(xcb_connection_t* connection, xcb_window_t window, bool takes) {
    std::vector<uint32_t> hints =
        x11::Values(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    hints.resize(std::max(hints.size(), kHintValues), 0);
    hints[0] |= kInputHint;
    hints[1] = takes ? 1 : 0;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS,
                        XCB_ATOM_WM_HINTS, 32, static_cast<uint32_t>(hints.size()), hints.data());
    x11::OfferProtocol(connection, window, x11::Atom(connection, "WM_TAKE_FOCUS"), takes);
}

xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window) {
    const xcb_query_tree_cookie_t cookie = xcb_query_tree(connection, window);
    xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, cookie, nullptr);
    const xcb_window_t root = reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
    std::free(reply);
    return root;
}

} // namespace

void KeepOutOfReach(QWidget& window) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    TakeInput(connection, id, false);
    // Unmapped, the window states its states itself; the toolkit keeps those it finds when it
    // adds its own at the map.
    const xcb_atom_t state = x11::Atom(connection, "_NET_WM_STATE");
    std::vector<uint32_t> states = x11::Values(connection, id, state, XCB_ATOM_ATOM);
    for (const char* name : kLeftOut) states.push_back(x11::Atom(connection, name));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

void BringWithinReach(QWidget& window) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection || !window.internalWinId()) return;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    TakeInput(connection, id, true);
    // Mapped, the window manager keeps its states: it is asked (EWMH's _NET_WM_STATE message,
    // two states at a time). Where none runs, the property is the window's own still.
    const xcb_atom_t state = x11::Atom(connection, "_NET_WM_STATE");
    std::vector<uint32_t> states = x11::Values(connection, id, state, XCB_ATOM_ATOM);
    std::vector<uint32_t> leftOut;
    for (const char* name : kLeftOut) leftOut.push_back(x11::Atom(connection, name));
    std::erase_if(states, [&](uint32_t a) {
        return std::find(leftOut.begin(), leftOut.end(), a) != leftOut.end();
    });
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
    const xcb_window_t root = RootOf(connection, id);
    for (std::size_t i = 0; i < leftOut.size(); i += 2) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = state;
        message.data.data32[0] = 0; // remove
        message.data.data32[1] = leftOut[i];
        message.data.data32[2] = i + 1 < leftOut.size() ? leftOut[i + 1] : 0;
        message.data.data32[3] = 1; // from an application
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    }
    xcb_flush(connection);
}

} // namespace kb
