/*
 * Implements the user32 window calls over the handle table, where a WindowObject ties a handle to
 * a QWidget and its extended style. A colour key takes two steps: SetWindowLongA sets
 * WS_EX_LAYERED, then SetLayeredWindowAttributes applies the key to the widget. The style and
 * layered calls first check a shared availability switch and throw when it is off. The desktop is
 * a WindowObject without a widget, so calls that need a widget return FALSE for it.
 */
#include "platform/win32/window.h"

#include <QWindow>

#include "platform/forms/runtime_error.h"
#include "platform/win32/color_key.h"

namespace win32 {
namespace {

struct User32State {
    bool layeredAvailable = true;
    HWND desktop = 0;
};

User32State& state() {
    static User32State s;
    return s;
}

void requireLayeredFunctions() {
    if (!state().layeredAvailable)
        throw forms::RuntimeError(forms::ErrorNumber::EntryPointNotFound, "user32");
}

QRgb keyToRgb(COLORREF key) {
    // A COLORREF has red in its low byte, the reverse of QRgb: 0x000000FF becomes qRgb(255, 0, 0).
    return qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
}

}  // namespace

HWND RegisterWindow(QWidget* widget) { return handles().add(std::make_unique<WindowObject>(widget)); }

void UnregisterWindow(HWND window) {
    if (handles().get<WindowObject>(window)) handles().remove(window);
}

QWidget* WindowWidget(HWND window) {
    const auto* object = handles().get<WindowObject>(window);
    // QPointer turns null when the widget is destroyed, so a handle that outlives its widget gives
    // null here too.
    return object ? object->widget.data() : nullptr;
}

HWND GetDesktopWindow() {
    // Made on the first call, and made again if the stored handle no longer names a window.
    if (!handles().get<WindowObject>(state().desktop))
        state().desktop = handles().add(std::make_unique<WindowObject>(nullptr));
    return state().desktop;
}

bool IsDesktopWindow(HWND window) {
    return window != 0 && window == state().desktop && handles().get<WindowObject>(window);
}

LONG GetWindowLongA(HWND window, int index) {
    requireLayeredFunctions();
    const auto* object = handles().get<WindowObject>(window);
    if (!object || index != GWL_EXSTYLE) return 0;
    return object->exStyle;
}

LONG SetWindowLongA(HWND window, int index, LONG newLong) {
    requireLayeredFunctions();
    auto* object = handles().get<WindowObject>(window);
    if (!object || index != GWL_EXSTYLE) return 0;
    const LONG previous = object->exStyle;
    object->exStyle = newLong;
    // The key lives only as long as the layered style, so clearing the style bit also removes the
    // key from the widget.
    if (!(newLong & WS_EX_LAYERED) && object->widget) RemoveColorKey(object->widget);
    return previous;
}

BOOL SetLayeredWindowAttributes(HWND window, COLORREF key, BYTE /*alpha*/, DWORD flags) {
    requireLayeredFunctions();
    const auto* object = handles().get<WindowObject>(window);
    // Without WS_EX_LAYERED already set through SetWindowLongA the call is refused.
    if (!object || !object->widget || !(object->exStyle & WS_EX_LAYERED)) return FALSE;
    if (flags & LWA_COLORKEY)
        SetColorKey(object->widget, keyToRgb(key));
    else
        RemoveColorKey(object->widget);
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    QWidget* widget = WindowWidget(window);
    // Child widgets are refused as well as unknown handles and the desktop.
    if (!widget || !widget->isWindow()) return FALSE;
    // Other insertAfter values leave the stacking as it is, but the move and resize below still
    // apply.
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        const bool above = insertAfter == HWND_TOPMOST;
        Qt::WindowFlags wanted = widget->windowFlags();
        wanted.setFlag(Qt::WindowStaysOnTopHint, above);
        if (wanted != widget->windowFlags()) {
            // Told to the window itself, which becomes the manager's "above"
            // state at once; QWidget::setWindowFlags would make a new X window.
            widget->overrideWindowFlags(wanted);
            if (QWindow* window = widget->windowHandle())
                window->setFlags(wanted);
        }
    }
    if (!(flags & SWP_NOMOVE)) widget->move(x, y);
    if (!(flags & SWP_NOSIZE)) widget->resize(cx, cy);
    return TRUE;
}

void SetLayeredWindowFunctionsAvailable(bool available) { state().layeredAvailable = available; }

}  // namespace win32
