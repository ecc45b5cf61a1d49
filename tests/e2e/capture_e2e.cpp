// The camera icon on the real board under an X server with a window manager:
// the surface shows the screen from its top left, one pixel to one pixel,
// with nothing of the board on it, and the board comes back at its place.
#include <gtest/gtest.h>

#include <QPainter>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "e2e/board_fixture.h"

using namespace e2e;

static void PrintTo(const QRect& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << "x" << r.height();
}

namespace {

constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kYellow = 0xE0E000;
// pic lies at the board's client origin; its client area starts inside a 2-px border.
constexpr int kPicBorder = 2;

// A plain coloured child window: no frame of the manager's, no focus of its
// own, so nothing about it changes while the test runs.
class Patch {
public:
    // `rect` on the screen, inside `parent` whose client area is at `parentOrigin`.
    Patch(XSession& x, xcb_window_t parent, QPoint parentOrigin, QRect rect, QRgb colour)
        : x_(x), rect_(rect) {
        xcb_connection_t* c = x.connection();
        window_ = xcb_generate_id(c);
        const std::uint32_t values[] = {colour & 0xFFFFFF};
        const QRect inside = rect.translated(-parentOrigin);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, parent, std::int16_t(inside.x()),
                          std::int16_t(inside.y()), std::uint16_t(rect.width()),
                          std::uint16_t(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, values);
        xcb_map_window(c, window_);
        x.sync();
    }
    // Puts the patch back at its place on the screen after its parent moved.
    void follow(QPoint parentOrigin) {
        const QPoint inside = rect_.topLeft() - parentOrigin;
        const std::uint32_t at[] = {std::uint32_t(inside.x()), std::uint32_t(inside.y())};
        xcb_configure_window(x_.connection(), window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        x_.sync();
    }
    ~Patch() {
        xcb_destroy_window(x_.connection(), window_);
        xcb_flush(x_.connection());
    }
    Patch(const Patch&) = delete;
    Patch& operator=(const Patch&) = delete;

private:
    XSession& x_;
    QRect rect_;
    xcb_window_t window_;
};

std::string firstDifference(const QImage& seen, const QImage& wanted) {
    for (int y = 0; y < wanted.height(); ++y)
        for (int x = 0; x < wanted.width(); ++x)
            if (seen.pixel(x, y) != wanted.pixel(x, y))
                return QStringLiteral("(%1, %2) shows %3 instead of %4")
                    .arg(x).arg(y).arg(seen.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0'))
                    .arg(wanted.pixel(x, y) & 0xFFFFFF, 6, 16, QChar('0')).toStdString();
    return "no difference";
}

struct Mismatch {
    int count = 0;
    QPoint first;
    QRgb seen = 0, wanted = 0;
};

class CaptureE2E : public BoardE2E {
protected:
    void SetUp() override {
        if (!x.ok()) GTEST_SKIP() << "no X display";
        // The ground reaches past every screen edge, so its frame is off the screen.
        const QRect whole(QPoint(0, 0), x.screenSize());
        ground =
            std::make_unique<SolidWindow>(x, whole.adjusted(-10, -40, 10, 10), kBeneath, "ground");
        ASSERT_TRUE(waitUntil([&] { return x.clientRect(ground->id()).contains(whole); }))
            << "the ground does not cover the screen";
        screen = QImage(whole.size(), QImage::Format_RGB32);
        screen.fill(kBeneath);
        // Edges that a shift by one pixel would show; blue lies where the
        // board's title bar will be, yellow beneath its surface.
        addPatch(QRect(0, 0, 200, 200), kRed);
        addPatch(QRect(330, 190, 260, 90), kBlue);
        addPatch(QRect(700, 380, 120, 140), kYellow);
        // The manager may still move the ground after it first covered the screen.
        QImage seen;
        ASSERT_TRUE(waitUntil([&] {
            seen = x.grab(whole).convertToFormat(QImage::Format_RGB32);
            if (seen == screen) return true;
            for (const auto& patch : patches) patch->follow(x.clientRect(ground->id()).topLeft());
            return false;
        })) << "the screen does not show the pattern: " << firstDifference(seen, screen);

        startBoard();
    }

    // A patch at `rect` on the screen, and in the expected screen.
    void addPatch(QRect rect, QRgb colour) {
        patches.push_back(std::make_unique<Patch>(x, ground->id(),
                                                  x.clientRect(ground->id()).topLeft(), rect, colour));
        QPainter(&screen).fillRect(rect, QColor::fromRgb(colour));
    }

    // Clicks the camera and waits until the surface shows the screen as
    // `screen` holds it (which the screen with the board hidden never does:
    // the pattern lies elsewhere there).
    void clickCamera() {
        // Two clicks closer than the double-click interval make a double click.
        QThread::msleep(600);
        clickAt(camera());
        waitUntil([&] { return !client().isEmpty() && compareSurface().count == 0; }, 10000);
        QThread::msleep(200);
    }

    // Compares what pic shows on the screen with `screen`, shifted so that
    // the surface's client origin is its (0, 0).
    Mismatch compareSurface() const {
        const QRect c = client();
        const QPoint origin = c.topLeft() + QPoint(kPicBorder, kPicBorder);
        const QRect shownArea =
            QRect(origin, QSize(picWidth() - 2 * kPicBorder, c.height() - kPicBorder)) &
            QRect(QPoint(0, 0), x.screenSize());
        const QImage seen = x.grab(shownArea);
        Mismatch m;
        for (int y = 0; y < seen.height(); ++y)
            for (int xx = 0; xx < seen.width(); ++xx) {
                const QPoint inShot = shownArea.topLeft() + QPoint(xx, y) - origin;
                const QRgb wanted = screen.pixel(inShot) & 0xFFFFFF;
                const QRgb got = seen.pixel(xx, y) & 0xFFFFFF;
                if (got != wanted && m.count++ == 0) m = {1, inShot, got, wanted};
            }
        return m;
    }

    int picWidth() const {
        const QMargins f = frame();
        const int outerWidth = client().width() + f.left() + f.right();
        return pixels(outerWidth * kTwipsPerPixel - 1500);
    }

    void expectSurfaceShowsTheScreen() {
        const Mismatch m = compareSurface();
        EXPECT_EQ(m.count, 0) << "first at screenshot pixel (" << m.first.x() << ", " << m.first.y()
                              << "): 0x" << std::hex << m.seen << " instead of 0x" << m.wanted;
    }

    std::unique_ptr<SolidWindow> ground;
    std::vector<std::unique_ptr<Patch>> patches;
    // What the screen shows without the board.
    QImage screen;
};

TEST_F(CaptureE2E, TheSurfaceShowsTheScreenWithoutTheBoard) {
    const QRect before = client();
    ASSERT_GT(before.left(), 0);
    clickCamera();
    expectSurfaceShowsTheScreen();
    // Centred, the board's Left can be half a pixel: it comes back at a whole
    // number of twips, so within a pixel across, and at exactly its top.
    const QRect after = client();
    EXPECT_LE(std::abs(after.left() - before.left()), 1);
    EXPECT_EQ(after.top(), before.top());
    EXPECT_EQ(after.size(), before.size());

    // A second click copies the screen as it is then, not the surface shown.
    addPatch(QRect(20, 20, 60, 60), 0x00FFFF);
    clickCamera();
    expectSurfaceShowsTheScreen();
    EXPECT_EQ(client(), after) << "a whole Left comes back exactly";
    EXPECT_TRUE(boardProcess->running());
}

// The move leaves such a board partly on the screen, but with the board's
// height as its top, below the rows that pic shows: that it is hidden at the
// copies is shown by the behaviour tests; this shows the copy and the place.
TEST_F(CaptureE2E, ABoardWithANegativeLeftIsNotOnTheCopyEither) {
    xdotool({"windowmove", "--sync", QString::number(window), "-300",
             QString::number(client().top())});
    ASSERT_TRUE(waitUntil([&] { return client().left() < 0; })) << "the board did not move";
    QThread::msleep(200);
    const QRect before = client();
    ASSERT_GT(before.right(), 0);
    clickCamera();
    EXPECT_EQ(client(), before) << "the board is back at its place";
    expectSurfaceShowsTheScreen();
    EXPECT_TRUE(boardProcess->running());
}

}  // namespace
