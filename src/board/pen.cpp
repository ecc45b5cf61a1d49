// Pen, swatches and clear.
#include "board/form3.h"

void Form3::Image3_Click() {}
void Form3::lon_Click(std::int16_t) {}
void Form3::pic_MouseMove(std::int16_t, std::int16_t, float, float) {}
void Form3::pic_MouseDown(std::int16_t, std::int16_t, float, float) {}
void Form3::pic_MouseUp(std::int16_t, std::int16_t, float, float) {}
