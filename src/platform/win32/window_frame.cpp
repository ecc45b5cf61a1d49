/*
 * Learns the size of the window manager's frame through X window properties. RequestFrameExtents
 * asks the manager for it with a message to the root window, then polls ReadFrameExtents until the
 * property appears or about half a second has passed. ReadFrameExtents can also be called alone
 * and reports whether a complete value was there.
 */
#include "platform/win32/window_frame.h"

#include <QElapsedTimer>
#include <QThread>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "platform/win32/x11_connection.h"

namespace win32 {
namespace {

bool managerSupports(xcb_connection_t* c, xcb_window_t root, xcb_atom_t wanted) {
    const xcb_atom_t supported = X11Atom("_NET_SUPPORTED");
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (!reply) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length is in bytes and an atom takes 4, so 240 bytes are 60 atoms.
    const int n = xcb_get_property_value_length(reply) / 4;
    bool found = false;
    for (int i = 0; i < n && !found; ++i) found = atoms[i] == wanted;
    std::free(reply);
    return found;
}

}  // namespace

bool ReadFrameExtents(QWidget* window, QMargins* extents) {
    xcb_connection_t* c = X11Connection();
    // Tests windowHandle() first, so that reading does not create a native window through winId().
    if (!c || !window->windowHandle()) return false;
    const auto id = static_cast<xcb_window_t>(window->windowHandle()->winId());
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, id, X11Atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    if (!reply) return false;
    // Four 32-bit values make 16 bytes. An unset property has length 0, which gives false and
    // leaves *extents untouched.
    const bool ok = xcb_get_property_value_length(reply) == 16;
    if (ok) {
        // QMargins takes left, top, right, bottom, so the middle two values swap: 5, 6, 30, 7
        // becomes QMargins(5, 30, 6, 7).
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        *extents = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));  // left, right, top, bottom
    }
    std::free(reply);
    return ok;
}

QMargins RequestFrameExtents(QWidget* window) {
    xcb_connection_t* c = X11Connection();
    xcb_screen_t* screen = X11DefaultScreen();
    QMargins extents;
    if (!c || !screen) return extents;
    const xcb_atom_t request = X11Atom("_NET_REQUEST_FRAME_EXTENTS");
    // Without this check, a manager that ignores the request would cost the full wait below.
    if (!managerSupports(c, screen->root, request)) return extents;

    // winId() creates the native window if there is none yet; the polling needs it to exist.
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof message);
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
    // The manager answers by setting the property; poll for it, briefly.
    QElapsedTimer timer;
    timer.start();
    while (!ReadFrameExtents(window, &extents) && timer.elapsed() < 500) QThread::usleep(200);
    return extents;
}

}  // namespace win32
