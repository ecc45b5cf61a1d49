// Text panel and stamp.
#include "board/form3.h"

void Form3::Image7_Click() {}
void Form3::Image8_Click() {}
void Form3::Image9_MouseDown(std::int16_t, std::int16_t, float, float) {}
void Form3::Text1_KeyDown(std::int16_t&, std::int16_t&) {}
void Form3::vx_Change() {}
void Form3::vy_Change() {}
void Form3::Frame1_MouseDown(std::int16_t, std::int16_t, float, float) {}
void Form3::Frame1_MouseMove(std::int16_t, std::int16_t, float, float) {}
