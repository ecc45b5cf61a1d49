/*
 * Gives access to the X server through Qt's connection, which stays Qt's to close. The other
 * functions start from X11Connection() and return null, no atom or at once when there is none.
 */
#include "platform/win32/x11_connection.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace win32 {

xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_screen_t* X11DefaultScreen() {
    xcb_connection_t* c = X11Connection();
    if (!c) return nullptr;
    // Qt opens the display named by DISPLAY on its default screen; that is the first one here.
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    return it.rem ? it.data : nullptr;
}

xcb_atom_t X11Atom(const char* name) {
    xcb_connection_t* c = X11Connection();
    if (!c) return XCB_ATOM_NONE;
    // The 0 asks the server to create the atom if the name is new, so an unknown name still gets a
    // value.
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

void X11RoundTrip() {
    xcb_connection_t* c = X11Connection();
    if (!c) return;
    // The answer itself is of no interest: the server handles a connection's requests in order, so
    // its arrival shows that the earlier ones were processed.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

}  // namespace win32
