// Text panel and stamp.
#include "board/form3.h"
#include "platform/forms/numbers.h"
#include "platform/forms/strings.h"

using forms::add16;
using forms::mul16;
using forms::sub16;

void Form3::Image7_Click() {
    Frame1.setLeft(500);
    Frame1.setTop(500);
    // The value 5 agrees with the 500 set above: the Change handlers place the frame at value x
    // 100.
    vx.setValue(5);
    vy.setValue(5);
    Frame1.setVisible(true);
}

void Form3::Image8_Click() {
    Frame1.setVisible(false);
}

void Form3::Image9_MouseDown(std::int16_t, std::int16_t, float, float) {
    // The text lands 100 right of and below the panel's corner, so moving the panel aims the
    // stamp. Position, font and colour must be set before Print, and Text1 is emptied only after
    // it has been read.
    pic.setCurrentY(Frame1.Top() + 100);
    pic.setCurrentX(Frame1.Left() + 100);
    pic.setFontBold(true);
    pic.setFontSize(16);
    pic.setForeColor(pic.FillColor());
    pic.Print(forms::RTrim(forms::LTrim(Text1.Text())));
    pic.setFontBold(false);
    pic.setFontSize(8);
    Text1.setText({});
    Frame1.setVisible(false);
}

// Each test reads the bar, then compares the key code; both sides are always
// evaluated and no test skips the others.
void Form3::Text1_KeyDown(std::int16_t& KeyCode, std::int16_t&) {
    bool room = vx.Value() > 0;
    // At 0 there is no room to the left, so the value does not drop to -1; the test against 100
    // bounds the other end alike.
    if (room & (KeyCode == forms::vbKeyLeft)) vx.setValue(sub16(vx.Value(), 1));
    room = vx.Value() < 100;
    if (room & (KeyCode == forms::vbKeyRight)) vx.setValue(add16(vx.Value(), 1));
    room = vy.Value() > 0;
    if (room & (KeyCode == forms::vbKeyUp)) vy.setValue(sub16(vy.Value(), 1));
    room = vy.Value() < 100;
    if (room & (KeyCode == forms::vbKeyDown)) vy.setValue(add16(vy.Value(), 1));
}

void Form3::vx_Change() {
    // A value of 100 gives 10000. The product must fit 16 bits, which holds up to a value of 327.
    Frame1.setLeft(mul16(vx.Value(), 100));
}
void Form3::vy_Change() {
    Frame1.setTop(mul16(vy.Value(), 100));
}

void Form3::Frame1_MouseDown(std::int16_t, std::int16_t, float, float) {}
void Form3::Frame1_MouseMove(std::int16_t, std::int16_t, float, float) {}
