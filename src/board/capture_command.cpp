// Desktop capture: the camera icon copies the primary screen, without the
// board on it, into pic and, as a second copy, into pic2.
#include <cstdint>

#include "board/form3.h"
#include "capture/capture.h"
#include "platform/forms/app.h"
#include "platform/forms/numbers.h"
#include "platform/forms/screen.h"
#include "platform/win32/window.h"

namespace {

constexpr std::int16_t False = 0;

// Each value to an integer first, then the truncated quotient.
std::int32_t ScreenWidthInPixels() {
    return forms::intDiv(forms::screen().Width(), forms::screen().TwipsPerPixelX());
}
std::int32_t ScreenHeightInPixels() {
    return forms::intDiv(forms::screen().Height(), forms::screen().TwipsPerPixelY());
}

}  // namespace

void Form3::Image2_Click() {
    const float savedTop = Top();
    if (Width() > 20000) setWidth(20000);
    if (Height() > 9000) setHeight(8000);
    GrabDesktop();
    Show();
    setTop(savedTop);
    pic.setVisible(true);
}

void Form3::GrabDesktop() {
    const std::int32_t savedLeft = forms::CLng(Left());
    // One screen width to the right; the new top is the board's height, not its top.
    Move(forms::screen().Width() + Left(), Height());
    forms::DoEvents();
    Hide();
    for (int i = 1; i <= 50; ++i) forms::DoEvents();
    const win32::HWND desktop = win32::GetDesktopWindow();
    pic.setPicture(capture::GrabWindowArea(desktop, False, 0, 0, ScreenWidthInPixels(),
                                           ScreenHeightInPixels()));
    pic2.setPicture(capture::GrabWindowArea(desktop, False, 0, 0, ScreenWidthInPixels(),
                                            ScreenHeightInPixels()));
    setLeft(static_cast<float>(savedLeft));
}
