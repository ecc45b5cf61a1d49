// The real board under an X server with a window manager: the letter A shows
// the text panel, typed text goes into its box, the arrow keys move it, and
// the push-pin prints the text on the surface where the panel's corner was.
#include <gtest/gtest.h>

#include <QMargins>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "e2e/board_fixture.h"

using namespace e2e;

namespace {

constexpr QRgb kWhite = 0xFFFFFF;
QRect darkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) box |= QRect(x, y, 1, 1);
    return box;
}

using TextPanelE2E = BoardE2E;

TEST_F(TextPanelE2E, TypeMoveAndStamp) {
    clickAt(eraser());  // shows the white surface
    ASSERT_TRUE(waitUntil([&] { return (x.pixel(onPic(3000, 4000)) & 0xFFFFFF) == kWhite; }))
        << "the surface did not show";

    clickAt(letterA());
    // The panel at (500, 500): its text box 360, 240 further, 4695 x 615.
    const QPoint box = onPic(500 + 360 + 600, 500 + 240 + 300);
    ASSERT_TRUE(waitUntil([&] {
        return (x.pixel(onPic(500 + 2000, 500 + 100)) & 0xFFFFFF) != kWhite;
    })) << "the panel did not show";
    clickAt(box);
    typeText("Hello");
    pressKey("Right");
    pressKey("Right");
    pressKey("Down");
    // Now at (700, 600): its right part, 5415 wide, covers what lay beside it.
    const QPoint beside = onPic(500 + 5415 + 100, 1000);
    ASSERT_TRUE(waitUntil([&] { return (x.pixel(beside) & 0xFFFFFF) != kWhite; }))
        << "the panel did not move";

    clickAt(onPic(700 + 120 + 120, 600 + 240 + 105));  // the push-pin
    ASSERT_TRUE(waitUntil([&] { return (x.pixel(beside) & 0xFFFFFF) == kWhite; }))
        << "the panel did not close";

    // The text's top left at the panel's corner plus 100 twips: (800, 700).
    const QPoint corner = onPic(800, 700);
    const QRect area(corner - QPoint(20, 20), QSize(300, 70));
    QRect letters;
    ASSERT_TRUE(waitUntil([&] { return !(letters = darkBox(x.grab(area))).isEmpty(); }))
        << "no text";
    letters.translate(area.topLeft());
    EXPECT_GE(letters.left(), corner.x());
    EXPECT_LE(letters.left(), corner.x() + 3);
    EXPECT_GE(letters.top(), corner.y());
    EXPECT_LE(letters.top(), corner.y() + 10);
    // "Hello" in bold 16 points: about 15 px capitals, some 60 px wide.
    EXPECT_GE(letters.height(), 12);
    EXPECT_LE(letters.height(), 22);
    EXPECT_GE(letters.width(), 40);
    EXPECT_LE(letters.width(), 100);
    EXPECT_TRUE(boardProcess->running());
}

}  // namespace
