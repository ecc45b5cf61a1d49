// Pen, swatches and clear.
#include <cstdint>

#include "board/form3.h"
#include "platform/forms/picture_file.h"

void Form3::Image3_Click() {
    // Both calls are needed: the first empties the Picture, where an opened or saved drawing sits,
    // and Cls wipes what was drawn over it.
    pic.setPicture(forms::LoadPicture(""));
    pic.Cls();
    if (pic.Visible())
        pic.setVisible(false);
    else
        pic.setVisible(true);
}

void Form3::lon_Click(std::int16_t Index) {
    pic.setFillColor(lon(Index).BackColor());
}

void Form3::pic_MouseMove(std::int16_t Button, std::int16_t, float X, float Y) {
    if (Button != 1) return;
    // The match is by colour, not by index, so any swatch of the same colour as lon(0) gives the
    // radius of 50 instead of 20.
    if (static_cast<std::int32_t>(pic.FillColor()) ==
        static_cast<std::int32_t>(lon(0).BackColor())) {
        pic.Circle(X, Y, 50, pic.FillColor());
        Circle(X, Y, 50, pic.FillColor());
    } else {
        Circle(X, Y, 20, pic.FillColor());
        pic.Circle(X, Y, 20, pic.FillColor());
    }
}

void Form3::pic_MouseDown(std::int16_t, std::int16_t, float, float) {}
void Form3::pic_MouseUp(std::int16_t, std::int16_t, float, float) {}
