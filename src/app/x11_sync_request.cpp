/*
 * Withdraws the sync protocol and deletes its counter property, then flushes, so that the server
 * gets both requests without waiting for later traffic.
 */
#include "app/x11_sync_request.h"

#include "app/x11_properties.h"

#include <QWidget>

namespace kb {

void LeaveOutSyncRequests(QWidget& window) {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    x11::OfferProtocol(connection, id, x11::Atom(connection, "_NET_WM_SYNC_REQUEST"), false);
    const xcb_atom_t counter = x11::Atom(connection, "_NET_WM_SYNC_REQUEST_COUNTER");
    // Deleting a property named by no atom would be an X error.
    if (counter != XCB_ATOM_NONE) xcb_delete_property(connection, id, counter);
    xcb_flush(connection);
}

} // namespace kb
