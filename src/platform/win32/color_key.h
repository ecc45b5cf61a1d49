// The colour key of a layered window on X11: pixels of exactly the key colour
// are left out of the window's bounding shape, so the desktop shows through
// them and the mouse reaches what lies beneath.
//
// Does: follow what was painted. After each repaint of the window, the
// repainted rectangle's pixels, as flushed from the backing store, give its
// opaque spans; only pixels whose state changed are sent (SHAPE_SO_UNION of
// the spans that became opaque, SHAPE_SO_SUBTRACT of those that became
// transparent). Follows Qt making a new X window for the widget, and gives
// each X window the screen's default colormap, without which the server
// shows black where the shape leaves the window out. Works with and without
// a compositor. On a platform without an X connection (offscreen) the copy
// of the shape is kept but nothing is sent.
// Does not: alpha; keying child windows of their own; pixels that reach the
// screen without a paint event (QWidget::scroll moves them unexamined until
// they are next painted).
#pragma once

#include <QRgb>
#include <QWidget>
#include <cstdint>

namespace win32 {

// Starts (or changes) keying `window`, a top-level widget, on `key`; the
// whole window is examined at its next repaint, which this asks for.
void SetColorKey(QWidget* window, QRgb key);
// Gives the window back the default shape, its whole rectangle.
void RemoveColorKey(QWidget* window);

// What the key has made of a window, for tests and benchmarks.
struct ColorKeyState {
    bool keyed = false;
    QRgb key = 0;
    std::uint64_t requestsSent = 0;    // shape requests sent to the X server
    std::uint64_t updates = 0;         // repaints examined
    std::uint64_t changes = 0;         // repaints that changed the shape, sent or not
    std::uint64_t pixelsExamined = 0;  // device pixels compared with the copy
};
ColorKeyState ColorKeyOf(const QWidget* window);
// Whether the pixel at `point` (window coordinates) is in the shape as last
// sent, or would have been without an X connection. Pixels beyond a shrunk
// window keep their state, as in the X server. Unkeyed: the window's rectangle.
bool ColorKeyOpaqueAt(const QWidget* window, QPoint point);

}  // namespace win32
