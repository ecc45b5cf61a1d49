/*
 * Starts the board over a window that covers the screen, and turns twip positions into screen
 * points for clicks and pixel checks. startBoard sets `window`, on which all these points depend.
 * They are worked out anew from the live client rectangle and frame at each call, so they follow a
 * board that moves.
 */
#include "e2e/board_fixture.h"

#include <cmath>
#include <cstdlib>

namespace e2e {

int pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

void BoardE2E::SetUp() {
    if (!x.ok()) GTEST_SKIP() << "no X display";
    under = std::make_unique<SolidWindow>(x, QRect(QPoint(0, 0), x.screenSize()), kBeneath, "beneath");
    startBoard();
}

void BoardE2E::startBoard() {
    boardProcess = std::make_unique<BoardProcess>();
    window = boardProcess->waitForWindow();
    ASSERT_NE(window, 0u) << "the board did not show";
    ASSERT_TRUE(waitUntil([&] { return !client().isEmpty(); }));
    // The column is opaque, so green at the camera icon means it has not painted yet.
    ASSERT_TRUE(waitUntil([&] { return (x.pixel(camera()) & 0xFFFFFF) != kBeneath; }))
        << "the column did not paint";
}

QMargins BoardE2E::frame() const {
    auto* reply = xcb_get_property_reply(
        x.connection(),
        xcb_get_property(x.connection(), 0, window, x.atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    QMargins m;
    if (reply && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
        // bottom.
        m = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reply);
    return m;
}

QPoint BoardE2E::columnPoint(double top, double width, double height) const {
    const QRect c = client();
    const QMargins f = frame();
    const double outerWidth = (c.width() + f.left() + f.right()) * kTwipsPerPixel;
    // With a client 800 px wide and no frame, the camera's x is 12000 - 1000 + 300 = 11300 twips,
    // or 753 px.
    return c.topLeft() + QPoint(pixels(outerWidth - 1000 + width / 2), pixels(top + height / 2));
}

QPoint BoardE2E::onPic(double left, double top) const {
    return client().topLeft() + QPoint(2, 2) + QPoint(pixels(left), pixels(top));
}

}  // namespace e2e
