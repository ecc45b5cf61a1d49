// Start-up and layout of the board.
#include <algorithm>

#include "board/form3.h"
#include "platform/forms/screen.h"
#include "platform/win32/window.h"
#include "window/mod_trans.h"

namespace {

// pic is this much narrower than the board; the column stands this far from its right.
constexpr float kPicInset = 1500;
constexpr float kColumnInset = 1000;

}  // namespace

void Form3::Form_Load() {
    using namespace win32;
    pic.setLeft(0);
    pic.setTop(0);
    forms::screen().setMousePointer(forms::MousePointer::Arrow);
    modTrans::ApplyColorKey(*this, 0x00FF00FF);
    SetWindowPos(hWnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
    setLeft((forms::screen().Width() - Width()) / 2);
    setTop((forms::screen().Height() - Height()) / 2);
    // A board narrower than the inset keeps pic at no width.
    pic.setWidth(std::max(0.f, Width() - kPicInset));
    pic.setHeight(Height());
    pic2.setWidth(Width());
    for (forms::ImageControl* icon : {&Image2, &Image6, &Image3, &Image1, &Image7})
        icon->setLeft(Width() - kColumnInset);
    for (std::int16_t i = 0; i <= 4; ++i) lon(i).setLeft(Width() - kColumnInset);
    pic2.setHeight(Height());
    Picturex.setWidth(Width());
    Picturex.setHeight(Height());
    pic2.setScaleMode(forms::vbTwips);
    pic.setScaleMode(forms::vbTwips);
    Picturex.setScaleMode(forms::vbTwips);
}

void Form3::Form_Resize() {
    pic.setWidth(std::max(0.f, Width() - kPicInset));
    pic.setHeight(Height());
    for (forms::ImageControl* icon : {&Image2, &Image6, &Image3, &Image1, &Image7})
        icon->setLeft(Width() - kColumnInset);
    for (std::int16_t i = 0; i <= 4; ++i) lon(i).setLeft(Width() - kColumnInset);
}
