/*
 * Converts between twips and pixels by the primary screen's logical DPI, and keeps the
 * application's override cursor in step with the pointer last set. The DPI is asked for on every
 * call, so results follow the current primary screen.
 */
#include "platform/forms/screen.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <cmath>

namespace forms {
namespace {

QScreen* primary() { return QGuiApplication::primaryScreen(); }

// With no primary screen 96 DPI stands in, which keeps the division below valid: 1440 / 96 = 15
// twips per pixel.
double dpiX() { return primary() ? primary()->logicalDotsPerInchX() : 96.0; }
double dpiY() { return primary() ? primary()->logicalDotsPerInchY() : 96.0; }

}  // namespace

float Screen::Width() const {
    return primary() ? static_cast<float>(pixelsToTwipsX(primary()->geometry().width())) : 0.f;
}

float Screen::Height() const {
    return primary() ? static_cast<float>(pixelsToTwipsY(primary()->geometry().height())) : 0.f;
}

float Screen::TwipsPerPixelX() const { return static_cast<float>(1440.0 / dpiX()); }
float Screen::TwipsPerPixelY() const { return static_cast<float>(1440.0 / dpiY()); }

void Screen::setMousePointer(MousePointer pointer) {
    // Qt stacks override cursors. Taking off the earlier one first keeps at most one of ours
    // there, so Default uncovers the widgets' own cursors.
    if (pointer_ != MousePointer::Default) QApplication::restoreOverrideCursor();
    pointer_ = pointer;
    if (pointer == MousePointer::Arrow) QApplication::setOverrideCursor(Qt::ArrowCursor);
    if (pointer == MousePointer::NoDrop) QApplication::setOverrideCursor(Qt::ForbiddenCursor);
}

Screen& screen() {
    static Screen s;
    return s;
}

int twipsToPixelsX(double twips) {
    // At 15 twips per pixel, 100 twips are 6.67 and give 7. An exact half goes to the even pixel
    // in the default rounding mode.
    return static_cast<int>(std::nearbyint(twips / screen().TwipsPerPixelX()));
}
int twipsToPixelsY(double twips) {
    return static_cast<int>(std::nearbyint(twips / screen().TwipsPerPixelY()));
}
double pixelsToTwipsX(double pixels) { return pixels * screen().TwipsPerPixelX(); }
double pixelsToTwipsY(double pixels) { return pixels * screen().TwipsPerPixelY(); }

}  // namespace forms
