// Qt's own xcb connection, shared by everything that talks to the X server.
//
// Does: find the connection and the default screen; wait until the server has
// carried out what was asked (a round trip).
// Does not: open a connection of its own. Under a platform other than xcb
// (offscreen tests) there is none, and every function says so.
#pragma once

#include <xcb/xcb.h>

namespace win32 {

// Null when the program does not run on an X server.
xcb_connection_t* X11Connection();
xcb_screen_t* X11DefaultScreen();
xcb_atom_t X11Atom(const char* name);

// Flushes the requests and waits until the server has handled them.
void X11RoundTrip();

}  // namespace win32
