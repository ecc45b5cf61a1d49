// The arithmetic of fitting a picture into a surface, with no widget: the
// two figures from the picture's HIMETRIC size, their ratio, the branch and
// the paint size in the target's twips. Every value is rounded to nearest,
// ties to even, where the fit rounds it; figures and sizes are 32-bit, so a
// screen-sized target or a large picture never overflows.
#pragma once

#include <cstdint>

namespace board {

// A HIMETRIC side divided by 16.763, rounded.
std::int32_t Figure(std::int32_t himetric);
// width figure / height figure; Division by zero for a height figure of 0.
double Ratio(std::int32_t widthFigure, std::int32_t heightFigure);

struct PaintSize {
    std::int32_t width;
    std::int32_t height;
};

// Wider than high (compared as figures): to the target's width less 240,
// else to its height less 240; the other side follows the ratio.
PaintSize PaintSizeFor(std::int32_t widthFigure, std::int32_t heightFigure, double ratio,
                       double targetWidth, double targetHeight);

// All of the above in one, for a picture of `himetricWidth` x `himetricHeight`
// on a target of `targetWidth` x `targetHeight` twips.
struct Fit {
    std::int32_t widthFigure;
    std::int32_t heightFigure;
    double ratio;
    bool wider;
    PaintSize paint;
};
Fit FitPicture(std::int32_t himetricWidth, std::int32_t himetricHeight, double targetWidth,
               double targetHeight);

}  // namespace board
