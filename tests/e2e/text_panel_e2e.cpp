// The real board under an X server with a window manager: the letter A shows
// the text panel, typed text goes into its box, the arrow keys move it, and
// the push-pin prints the text on the surface where the panel's corner was.
#include <gtest/gtest.h>

#include <QMargins>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "e2e/x_session.h"

using namespace e2e;

namespace {

constexpr QRgb kGreen = 0x00A000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr double kTwipsPerPixel = 15;

int pixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

QRect darkBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) box |= QRect(x, y, 1, 1);
    return box;
}

class TextPanelE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!x.ok()) GTEST_SKIP() << "no X display";
        under = std::make_unique<SolidWindow>(x, QRect(QPoint(0, 0), x.screenSize()), kGreen,
                                              "beneath");
        boardProcess = std::make_unique<BoardProcess>();
        window = boardProcess->waitForWindow();
        ASSERT_NE(window, 0u) << "the board did not show";
        ASSERT_TRUE(waitUntil([&] { return !client().isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] {
            return (x.pixel(columnPoint(480, 600, 570)) & 0xFFFFFF) != kGreen;
        })) << "the column did not paint";
    }

    QRect client() const { return x.clientRect(window); }

    QMargins frame() const {
        const xcb_atom_t extents = x.atom("_NET_FRAME_EXTENTS");
        auto* reply = xcb_get_property_reply(
            x.connection(),
            xcb_get_property(x.connection(), 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        QMargins m;
        if (reply && xcb_get_property_value_length(reply) == 16) {
            const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
        }
        std::free(reply);
        return m;
    }

    // The centre of a column icon: left at the outer width less 1000 twips.
    QPoint columnPoint(double top, double width, double height) const {
        const QRect c = client();
        const QMargins f = frame();
        const double outerWidth = (c.width() + f.left() + f.right()) * kTwipsPerPixel;
        return c.topLeft() +
               QPoint(pixels(outerWidth - 1000 + width / 2), pixels(top + height / 2));
    }
    // A point of pic's client area (inside its 2-px border), from twips.
    QPoint onPic(double left, double top) const {
        return client().topLeft() + QPoint(2, 2) + QPoint(pixels(left), pixels(top));
    }

    XSession x;
    std::unique_ptr<SolidWindow> under;
    std::unique_ptr<BoardProcess> boardProcess;
    xcb_window_t window = 0;
};

TEST_F(TextPanelE2E, TypeMoveAndStamp) {
    clickAt(columnPoint(2280, 720, 690));  // the eraser shows the white surface
    ASSERT_TRUE(waitUntil([&] { return (x.pixel(onPic(3000, 4000)) & 0xFFFFFF) == kWhite; }))
        << "the surface did not show";

    clickAt(columnPoint(3000, 600, 570));  // the letter A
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
