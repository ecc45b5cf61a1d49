// Open an image and fit it.
#include "board/form3.h"

void Form3::Image6_DblClick() {}
void Form3::RedrawPic(forms::PictureBox&, const win32::IPictureDisp&) {}
