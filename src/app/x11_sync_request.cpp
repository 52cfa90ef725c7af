#include "app/x11_sync_request.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>
#include <string>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace kb {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

void LeaveOutSyncRequests(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return;
    xcb_connection_t* connection = x11->connection();
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    const xcb_atom_t syncRequest = Atom(connection, "_NET_WM_SYNC_REQUEST");
    if (protocols == XCB_ATOM_NONE || syncRequest == XCB_ATOM_NONE) return;

    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, id, protocols, XCB_ATOM_ATOM, 0, 32);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->format != 32) return;
    const auto* offered = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    std::vector<xcb_atom_t> kept;
    for (int i = 0; i < count; ++i)
        if (offered[i] != syncRequest) kept.push_back(offered[i]);
    if (static_cast<int>(kept.size()) == count) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(kept.size()), kept.data());
    const xcb_atom_t counter = Atom(connection, "_NET_WM_SYNC_REQUEST_COUNTER");
    if (counter != XCB_ATOM_NONE) xcb_delete_property(connection, id, counter);
    xcb_flush(connection);
}

} // namespace kb
