// Desktop capture.
#include "board/form3.h"

void Form3::Image2_Click() {}
void Form3::GrabDesktop() {}
