// The board's built-in pictures: the icons compiled in from assets/, and the
// all-magenta background, made at start.
#pragma once

#include "platform/win32/picture.h"

namespace board {

enum class BuiltIn { Camera, Landscape, Floppy, LetterA, Eraser, Crayon, PushPin, Close };

win32::IPictureDisp LoadBuiltIn(BuiltIn picture);
// 1200 x 800 pixels of the key colour, magenta.
win32::IPictureDisp MakeBackground();

}  // namespace board
