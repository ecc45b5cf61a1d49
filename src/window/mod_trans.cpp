/*
 * Turns on the layered style of the form's window and then sets its colour key, each step through
 * SkipOnError, so a failure does not stop the steps after it.
 */
#include "window/mod_trans.h"

#include "platform/forms/runtime_error.h"
#include "platform/win32/window.h"

namespace modTrans {

using namespace win32;

bool ApplyColorKey(forms::Form& KeyedForm, COLORREF KeyColor) {
    forms::SkipOnError onError;  // a step that fails is skipped; the failure is remembered
    LONG style = 0;
    onError.run([&] { style = GetWindowLongA(KeyedForm.hWnd(), GWL_EXSTYLE); });
    onError.run([&] { style = style | WS_EX_LAYERED; });
    onError.run([&] { SetWindowLongA(KeyedForm.hWnd(), GWL_EXSTYLE, style); });
    // LWA_COLORKEY alone makes the alpha argument 0 irrelevant.
    onError.run([&] { SetLayeredWindowAttributes(KeyedForm.hWnd(), KeyColor, 0, LWA_COLORKEY); });
    return !onError.failed();
}

}  // namespace modTrans
