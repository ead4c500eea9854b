#pragma once

#include <xcb/xcb.h>

// The program's own connection to the X server for questions and requests about its windows
// beside the toolkit's, made at the first use and kept until the program ends; null where
// none can be had. GUI thread only.
namespace VokServerConnection {

xcb_connection_t* connection();
// The atom of a name on that connection; XCB_ATOM_NONE where there is none. One round trip.
xcb_atom_t atom(const char* name);
// The root window of the connection's first screen; XCB_WINDOW_NONE without a connection.
xcb_window_t root();
// Unmaps the window and tells the window manager it is withdrawn, as the toolkit does when
// it hides a window: a manager may have framed it meanwhile. False without a connection.
bool withdraw(xcb_window_t window);

} // namespace VokServerConnection
