// Windows in the handle table and the user32 calls on them: the extended
// style, the colour key of a layered window, topmost placement, the desktop.
//
// Does: map a top-level QWidget to an HWND; WS_EX_LAYERED with LWA_COLORKEY
// becomes the window's X11 shape (color_key.h); HWND_TOPMOST becomes the
// window manager's "above" state.
// Does not: alpha blending (LWA_ALPHA is accepted and ignored), z-order among
// non-topmost windows.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/win32/handle_table.h"

namespace win32 {

class WindowObject : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Window;
    explicit WindowObject(QWidget* w) : widget(w) {}
    ObjectKind kind() const override { return Kind; }

    QPointer<QWidget> widget;  // null for the desktop
    LONG exStyle = 0;
};

// A handle for a top-level widget; the caller frees it with UnregisterWindow.
HWND RegisterWindow(QWidget* widget);
void UnregisterWindow(HWND window);
QWidget* WindowWidget(HWND window);

HWND GetDesktopWindow();
// Whether `window` is the desktop's handle (without making one).
bool IsDesktopWindow(HWND window);

LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG newLong);
BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE alpha, DWORD flags);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

// Test seam: with `false`, the layered-window entry points cannot be reached
// and calling them raises "Specified DLL function not found", as on a system
// without them.
void SetLayeredWindowFunctionsAvailable(bool available);

}  // namespace win32
