/*
 * Turns a picture's HIMETRIC size into a paint size in steps: FitPicture scales both sides with
 * Figure, divides them with Ratio, and passes the figures and the ratio to PaintSizeFor, which
 * picks the branch.
 */
#include "board/fit.h"

#include "platform/forms/numbers.h"
#include "platform/forms/runtime_error.h"

namespace board {

std::int32_t Figure(std::int32_t himetric) { return forms::CLng(himetric / 16.763); }

double Ratio(std::int32_t widthFigure, std::int32_t heightFigure) {
    if (heightFigure == 0) throw forms::RuntimeError(forms::ErrorNumber::DivisionByZero);
    return static_cast<double>(widthFigure) / heightFigure;
}

PaintSize PaintSizeFor(std::int32_t widthFigure, std::int32_t heightFigure, double ratio,
                       double targetWidth, double targetHeight) {
    // Equal figures take the second return. Figures 400 and 200, ratio 2, on a 6000 x 4000 target
    // give 5760 x 3000.
    if (widthFigure > heightFigure)
        return {forms::CLng(targetWidth - 240), forms::CLng(targetWidth / ratio)};
    return {forms::CLng(ratio * targetHeight), forms::CLng(targetHeight - 240)};
}

Fit FitPicture(std::int32_t himetricWidth, std::int32_t himetricHeight, double targetWidth,
               double targetHeight) {
    Fit fit{};
    fit.widthFigure = Figure(himetricWidth);
    fit.heightFigure = Figure(himetricHeight);
    fit.ratio = Ratio(fit.widthFigure, fit.heightFigure);
    fit.wider = fit.widthFigure > fit.heightFigure;
    fit.paint =
        PaintSizeFor(fit.widthFigure, fit.heightFigure, fit.ratio, targetWidth, targetHeight);
    return fit;
}

}  // namespace board
