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

#include "e2e/x_session.h"

using namespace e2e;

namespace {

constexpr QRgb kGreen = 0x00A000;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kBlue = 0x0000FF;
constexpr double kTwipsPerPixel = 15;

int pixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

int countNear(const QImage& image, QPoint centre, QRgb colour, int reach = 6) {
    int n = 0;
    for (int y = centre.y() - reach; y <= centre.y() + reach; ++y)
        for (int x = centre.x() - reach; x <= centre.x() + reach; ++x)
            if (image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == colour) ++n;
    return n;
}

// xdotool's synchronous move waits for the pointer to move, so it would
// wait in vain for a place the pointer is already at.
QPoint pointer(const XSession& x) {
    auto* reply = xcb_query_pointer_reply(x.connection(),
                                          xcb_query_pointer(x.connection(), x.root()), nullptr);
    const QPoint at = reply ? QPoint(reply->root_x, reply->root_y) : QPoint(-1, -1);
    std::free(reply);
    return at;
}

void pointAt(const XSession& x, QPoint p) {
    if (pointer(x) != p) moveTo(p);
}

void clickOn(const XSession& x, QPoint p) {
    pointAt(x, p);
    xdotool({"click", "1"});
}

class PenE2E : public ::testing::Test {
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

    // The frame the window manager put around the board.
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

    // The centre of an icon or swatch of the column: left at the board's
    // outer width less 1000 twips, top and size as designed, in twips.
    QPoint columnPoint(double top, double width, double height) const {
        const QRect c = client();
        const QMargins f = frame();
        const double outerWidth = (c.width() + f.left() + f.right()) * kTwipsPerPixel;
        return c.topLeft() +
               QPoint(pixels(outerWidth - 1000 + width / 2), pixels(top + height / 2));
    }
    QPoint eraser() const { return columnPoint(2280, 720, 690); }
    QPoint swatch(double top) const { return columnPoint(top, 495, 375); }

    // Drags across the surface with the left button through `points`
    // (client coordinates), one reported move at each.
    void drag(const std::vector<QPoint>& points) {
        const QPoint origin = client().topLeft();
        pointAt(x, origin + points.front() - QPoint(10, 0));
        buttonDown(1);
        for (const QPoint& p : points) pointAt(x, origin + p);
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

    XSession x;
    std::unique_ptr<SolidWindow> under;
    std::unique_ptr<BoardProcess> boardProcess;
    xcb_window_t window = 0;
};

std::vector<QPoint> row(int y) {
    std::vector<QPoint> points;
    for (int xx = 200; xx <= 560; xx += 60) points.emplace_back(xx, y);
    return points;
}

TEST_F(PenE2E, TheEraserShowsAWhiteSurfaceToDrawOn) {
    const QPoint blank(300, 250);
    ASSERT_EQ(x.pixel(client().topLeft() + blank) & 0xFFFFFF, kGreen)
        << "the board starts see-through";
    clickOn(x, eraser());
    ASSERT_TRUE(waitUntil([&] {
        return (x.pixel(client().topLeft() + blank) & 0xFFFFFF) == kWhite;
    })) << "the surface did not show";

    const std::vector<QPoint> blackRow = row(200);
    drag(blackRow);
    EXPECT_TRUE(dotsAt(blackRow, kBlack)) << "black before any swatch";
    // Separate dots: nothing drawn halfway between two reported moves.
    const QImage seen = x.grab(client());
    EXPECT_EQ(countNear(seen, QPoint(230, 200), kBlack, 3), 0);

    clickOn(x, swatch(4560));
    const std::vector<QPoint> blueRow = row(300);
    drag(blueRow);
    EXPECT_TRUE(dotsAt(blueRow, kBlue));
    EXPECT_TRUE(dotsAt(blackRow, kBlack)) << "earlier dots stay";

    clickOn(x, eraser());
    EXPECT_TRUE(waitUntil([&] {
        return (x.pixel(client().topLeft() + blank) & 0xFFFFFF) == kGreen;
    })) << "a second click hides the surface";
    EXPECT_TRUE(boardProcess->running());
}

TEST_F(PenE2E, ADragPastTheSurfaceRingsTheStripBesideIt) {
    clickOn(x, eraser());
    ASSERT_TRUE(waitUntil(
        [&] { return (x.pixel(client().topLeft() + QPoint(300, 250)) & 0xFFFFFF) == kWhite; }));
    clickOn(x, swatch(4560));
    const QMargins f = frame();
    const double outerWidth = (client().width() + f.left() + f.right()) * kTwipsPerPixel;
    const int stripX = pixels(outerWidth - 1500) + 16;
    const QPoint beyond(stripX, 400);
    // The ring: X, Y in the surface's scale, read by the board from its own client area.
    const QPoint ring = beyond - QPoint(2, 2);
    ASSERT_EQ(countNear(x.grab(client()), ring, kBlue, 4), 0);
    ASSERT_GT(countNear(x.grab(client()), ring, kGreen, 4), 0) << "the strip is see-through";
    drag({QPoint(stripX - 60, 400), beyond});
    EXPECT_TRUE(waitUntil([&] { return countNear(x.grab(client()), ring, kBlue, 4) > 0; }))
        << "the ring shows, so its pixels are opaque";
}

}  // namespace
