// A running board over a plain green window that covers the screen, and the
// places of its controls on the screen, from their designed twips.
#pragma once

#include <gtest/gtest.h>

#include <QMargins>
#include <memory>

#include "e2e/x_session.h"

namespace e2e {

inline constexpr QRgb kBeneath = 0x00A000;  // the window under the board
inline constexpr double kTwipsPerPixel = 15;  // Xvfb's 96 dpi

int pixels(double twips);

class BoardE2E : public ::testing::Test {
protected:
    // Covers the screen with a plain window, then starts the board.
    void SetUp() override;
    // Starts the board and waits until its column has painted.
    void startBoard();

    QRect client() const { return x.clientRect(window); }
    // The frame the window manager put around the board.
    QMargins frame() const;
    // The centre of an icon or swatch of the column: its left at the board's
    // outer width less 1000 twips, its top and size as designed, in twips.
    QPoint columnPoint(double top, double width, double height) const;
    QPoint camera() const { return columnPoint(480, 600, 570); }
    QPoint landscape() const { return columnPoint(1080, 600, 570); }
    QPoint floppy() const { return columnPoint(1680, 600, 570); }
    QPoint eraser() const { return columnPoint(2280, 720, 690); }
    QPoint letterA() const { return columnPoint(3000, 600, 570); }
    QPoint swatch(double top) const { return columnPoint(top, 495, 375); }
    // A point of the drawing surface's client area (inside its 2-px border), from twips.
    QPoint onPic(double left, double top) const;

    XSession x;
    std::unique_ptr<SolidWindow> under;
    std::unique_ptr<BoardProcess> boardProcess;
    xcb_window_t window = 0;
};

}  // namespace e2e
