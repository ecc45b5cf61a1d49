// Save the drawing.
#include "board/form3.h"

void Form3::Image1_DblClick() {}
