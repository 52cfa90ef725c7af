/*
 * Wraps the xcb requests for window properties. Atom and Values each send a request and block for
 * its reply, which the caller must free, hence the unique_ptr with std::free. Failures come back
 * as XCB_ATOM_NONE or an empty list. OfferProtocol builds on both and leaves its change unflushed,
 * so its caller has to flush.
 */
#include "app/x11_properties.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace kb::x11 {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
    return x11->connection();
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // The 0 is only_if_exists: the server creates an atom for a new name, so no reply means the
    // request failed.
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<uint32_t> Values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, property, type, 0, 64);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    // An unset property replies with format 0; one of another type has its format but no bytes,
    // and gives an empty list below.
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes are 3 values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

void OfferProtocol(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocol,
                   bool offered) {
    const xcb_atom_t protocols = Atom(connection, "WM_PROTOCOLS");
    if (protocols == XCB_ATOM_NONE || protocol == XCB_ATOM_NONE) return;
    std::vector<uint32_t> kept = Values(connection, window, protocols, XCB_ATOM_ATOM);
    const auto at = std::find(kept.begin(), kept.end(), protocol);
    // Past this line a removal has found its entry, so erase never gets end().
    if ((at != kept.end()) == offered) return;
    if (offered)
        kept.push_back(protocol);
    else
        kept.erase(at);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(kept.size()), kept.data());
}

} // namespace kb::x11
