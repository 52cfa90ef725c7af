#pragma once

#include <xcb/xcb.h>

#include <vector>

class QWidget;

namespace kb::x11 {

// The toolkit's connection to the X server, or none where the program runs on another platform.
xcb_connection_t* Connection();

// The atom of `name`, XCB_ATOM_NONE if the server has none for it.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// A window's property of 32-bit values (atoms, cardinals), or none when it is not set so.
std::vector<uint32_t> Values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                             xcb_atom_t type);

// WM_PROTOCOLS with `protocol` offered or not; nothing is written when it already is so.
void OfferProtocol(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t protocol,
                   bool offered);

} // namespace kb::x11
