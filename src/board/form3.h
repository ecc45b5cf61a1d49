// The board: its controls, as designed, and its handlers. The class owns the
// controls and binds their events; each tool's handlers live in a file of
// their own beside this one.
#pragma once

#include <cstdint>

#include "board/pictures.h"
#include "platform/forms/command_button.h"
#include "platform/forms/common_dialog.h"
#include "platform/forms/control_array.h"
#include "platform/forms/form.h"
#include "platform/forms/frame.h"
#include "platform/forms/image_control.h"
#include "platform/forms/label.h"
#include "platform/forms/picture_box.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/text_box.h"

class Form3 : public forms::Form {
public:
    Form3();

private:
    // Decoding starts here, before the controls are built.
    board::BuiltInPictures builtIns_;

public:
    // The controls, in the order the board is built.
    forms::CommandButton Command1{this};
    forms::PictureBox pic2{this};
    forms::ImageControl Image4{&pic2};
    forms::ImageControl Image5{&pic2};
    forms::ControlArray<forms::Label> lon;
    forms::PictureBox Picturex{this};
    forms::PictureBox pic{this};
    forms::Frame Frame1{&pic};
    forms::TextBox Text1{&Frame1};
    forms::HScrollBar vx{&Frame1};
    forms::VScrollBar vy{&Frame1};
    forms::ImageControl Image9{&Frame1};
    forms::ImageControl Image8{&Frame1};
    forms::CommonDialog dlgOpen;
    forms::ImageControl Image7{this};
    forms::ImageControl Image1{this};
    forms::ImageControl Image6{this};
    forms::ImageControl Image3{this};
    forms::ImageControl Image2{this};

    // Board window.
    void Form_Load();
    void Form_Resize();
    // Pen, swatches and clear.
    void Image3_Click();
    void lon_Click(std::int16_t Index);
    void pic_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void pic_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void pic_MouseUp(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // Desktop capture.
    void Image2_Click();
    void GrabDesktop();
    // Text panel and stamp.
    void Image7_Click();
    void Image8_Click();
    void Image9_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Text1_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift);
    void vx_Change();
    void vy_Change();
    void Frame1_MouseDown(std::int16_t Button, std::int16_t Shift, float X, float Y);
    void Frame1_MouseMove(std::int16_t Button, std::int16_t Shift, float X, float Y);
    // Open an image and fit it.
    void Image6_DblClick();
    void RedrawPic(forms::PictureBox& Target, const win32::IPictureDisp& Source);
    // Save the drawing.
    void Image1_DblClick();

private:
    void design();
    void bindEvents();
};
