// The real board under an X server with a window manager: the eraser shows
// the white surface, a drag with the left button leaves dots on screen in the
// pen colour, a swatch click changes the colour of the next dots, and a drag
// past the surface leaves a ring on the see-through strip beside it.
#include <gtest/gtest.h>

#include <QMargins>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "e2e/board_fixture.h"

using namespace e2e;

namespace {

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kBlue = 0x0000FF;
int countNear(const QImage& image, QPoint centre, QRgb colour, int reach = 6) {
    int n = 0;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x)
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == colour) ++n;
    return n;
}

class PenE2E : public BoardE2E {
protected:
    // Drags across the surface with the left button through `points`
    // (client coordinates), one reported move at each.
    void drag(const std::vector<QPoint>& points) {
        const QPoint origin = client().topLeft();
        moveTo(origin + points.front() - QPoint(10, 0));
        buttonDown(1);
        for (const QPoint& p : points) moveTo(origin + p);
        buttonUp(1);
        x.sync();
    }

    // Waits until every point shows some pixels of `colour` close by.
    ::testing::AssertionResult dotsAt(const std::vector<QPoint>& points, QRgb colour) {
        QImage seen;
        const bool ok = waitUntil([&] {
            seen = x.grab(client());
            for (const QPoint& p : points)
                if (countNear(seen, p, colour) == 0) return false;
            return true;
        });
        if (ok) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure();
        for (const QPoint& p : points)
            failure << "(" << p.x() << "," << p.y() << "): " << countNear(seen, p, colour)
                    << " pixels; ";
        return failure;
    }
};

std::vector<QPoint> row(int y) {
    std::vector<QPoint> points;
    for (int xx = 200; xx <= 560; xx += 60) points.emplace_back(xx, y);
    return points;
}

TEST_F(PenE2E, TheEraserShowsAWhiteSurfaceToDrawOn) {
    const QPoint blank(300, 250);
    ASSERT_EQ(x.pixel(client().topLeft() + blank) & 0xFFFFFF, kBeneath)
        << "the board starts see-through";
    clickAt(eraser());
    ASSERT_TRUE(waitUntil([&] {
        return (x.pixel(client().topLeft() + blank) & 0xFFFFFF) == kWhite;
    })) << "the surface did not show";

    const std::vector<QPoint> blackRow = row(200);
    drag(blackRow);
    EXPECT_TRUE(dotsAt(blackRow, kBlack)) << "black before any swatch";
    // Separate dots: nothing drawn halfway between two reported moves.
    const QImage seen = x.grab(client());
    EXPECT_EQ(countNear(seen, QPoint(230, 200), kBlack, 3), 0);

    clickAt(swatch(4560));
    const std::vector<QPoint> blueRow = row(300);
    drag(blueRow);
    EXPECT_TRUE(dotsAt(blueRow, kBlue));
    EXPECT_TRUE(dotsAt(blackRow, kBlack)) << "earlier dots stay";

    clickAt(eraser());
    EXPECT_TRUE(waitUntil([&] {
        return (x.pixel(client().topLeft() + blank) & 0xFFFFFF) == kBeneath;
    })) << "a second click hides the surface";
    EXPECT_TRUE(boardProcess->running());
}

TEST_F(PenE2E, ADragPastTheSurfaceRingsTheStripBesideIt) {
    clickAt(eraser());
    ASSERT_TRUE(waitUntil(
        [&] { return (x.pixel(client().topLeft() + QPoint(300, 250)) & 0xFFFFFF) == kWhite; }));
    clickAt(swatch(4560));
    const QMargins f = frame();
    const double outerWidth = (client().width() + f.left() + f.right()) * kTwipsPerPixel;
    const int stripX = pixels(outerWidth - 1500) + 16;
    const QPoint beyond(stripX, 400);
    // The ring: X, Y in the surface's scale, read by the board from its own client area.
    const QPoint ring = beyond - QPoint(2, 2);
    ASSERT_EQ(countNear(x.grab(client()), ring, kBlue, 4), 0);
    ASSERT_GT(countNear(x.grab(client()), ring, kBeneath, 4), 0) << "the strip is see-through";
    drag({QPoint(stripX - 60, 400), beyond});
    EXPECT_TRUE(waitUntil([&] { return countNear(x.grab(client()), ring, kBlue, 4) > 0; }))
        << "the ring shows, so its pixels are opaque";
}

}  // namespace
