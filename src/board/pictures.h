// The board's built-in pictures: the icons compiled in from assets/, and the
// all-magenta background.
#pragma once

#include <array>

#include "platform/win32/picture.h"

namespace board {

enum class BuiltIn { Camera, Landscape, Floppy, LetterA, Eraser, Crayon, PushPin, Close };

// Starts decoding every built-in picture on worker threads, once a process,
// so that decoding overlaps the building of the board. The icons are shown
// at a few dozen pixels: they are decoded at most kIconDecodeSize pixels on
// their longer side, which a JPEG decodes at a fraction of the cost.
void StartDecodingBuiltIns();
inline constexpr int kIconDecodeSize = 256;

// One board's built-in pictures; each waits for its decoding when first used.
class BuiltInPictures {
public:
    // The picture, shared by every control of the board that shows it.
    win32::IPictureDisp get(BuiltIn picture);

private:
    std::array<win32::IPictureDisp, 8> pictures_;
};

// 1200 x 800 pixels of the key colour, magenta.
win32::IPictureDisp MakeBackground();

}  // namespace board
