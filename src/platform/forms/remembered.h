// A place or size as last set, with the pixels it gave: it reads back as set
// as long as the window system has not moved or sized the widget since.
#pragma once

namespace forms {

struct Remembered {
    float value = 0;
    int pixels = 0;
    bool valid = false;

    // The value set, or `units` (the real geometry) once the pixels differ.
    float readBack(int nowPixels, double units) const {
        return valid && pixels == nowPixels ? value : static_cast<float>(units);
    }
};

}  // namespace forms
