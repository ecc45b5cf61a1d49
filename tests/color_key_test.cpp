// The colour key of a top-level widget: the copy of the shape follows what the
// widget paints (any platform), and under X the server's bounding shape,
// colormap and what shows through follow the copy (ColorKeyX11).
#include "platform/win32/color_key.h"

#include <gtest/gtest.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/win32/x11_connection.h"
#include "platform/win32/x11_shape.h"

namespace {

// Paints known patterns of key-coloured and other pixels and compares up to three views of them:
// the pattern's own fill list, the copy kept by the colour key code, and the shape the X server
// holds. The windowed tests show a Pattern through ShowKeyed, change its fills, repaint or resize,
// and let WaitFor run the event loop until a counter or a pixel tells that the change was
// examined. The span tests feed images straight to ShapeCopy, and the ShapeLink tests send
// requests for a bare X window. The two X fixtures skip themselves when there is no X connection.
constexpr QRgb kKey = 0xFFFF00FF;

// A key-coloured window with filled rectangles, later ones over earlier ones.
class Pattern : public QWidget {
  public:
    struct Fill {
        QRect rect;
        QRgb colour;
    };

    explicit Pattern(QSize size, QList<Fill> fills = {}) : fills(std::move(fills)) {
        setWindowFlag(Qt::FramelessWindowHint);
        resize(size);
    }

    // Walks the fills from last to first, so the fill painted on top decides; a key-coloured fill
    // over a white one counts as keyed out. A point under no fill shows the key background and is
    // not opaque. The widget's bounds are not checked, so a fill reaching past the edge also
    // answers for points outside. The mask drops the alpha byte.
    bool opaqueAt(QPoint point) const {
        for (auto it = fills.crbegin(); it != fills.crend(); ++it)
            if (it->rect.contains(point)) return (it->colour & 0xFFFFFF) != (kKey & 0xFFFFFF);
        return false;
    }

    QList<Fill> fills;

  protected:
    // Paints the whole pattern whatever the event asks for; Qt clips the painter to the region
    // being repainted, so pixels outside it keep what they had. The fills go on in list order,
    // which is the order opaqueAt reverses.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor::fromRgb(kKey));
        for (const Fill& fill : fills) painter.fillRect(fill.rect, QColor::fromRgb(fill.colour));
    }
};

// Runs the event loop in slices of up to 10 ms until the condition holds. The condition is tested
// before the clock, so one met by the last slice still counts as success. False means more than
// timeoutMs passed without it.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Every pixel of the window's rectangle: the copy agrees with what was painted.
::testing::AssertionResult CopyFollowsPattern(const Pattern& widget) {
    for (int y = 0; y < widget.height(); ++y)
        for (int x = 0; x < widget.width(); ++x)
            if (win32::ColorKeyOpaqueAt(&widget, {x, y}) != widget.opaqueAt({x, y}))
                return ::testing::AssertionFailure()
                       << "copy says " << (widget.opaqueAt({x, y}) ? "transparent" : "opaque")
                       << " at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

bool OnX() {
    return win32::X11Connection() != nullptr;
}

// The key is set before show(), so the first paint is already examined. Waiting for exposure and a
// first update lets callers read the counters and the copy at once. A timeout is a non-fatal
// failure, since the ASSERT macros need a function returning void, and the widget is returned all
// the same.
std::unique_ptr<Pattern> ShowKeyed(QSize size, QList<Pattern::Fill> fills, QPoint at = {0, 0}) {
    auto widget = std::make_unique<Pattern>(size, std::move(fills));
    widget->move(at);
    win32::SetColorKey(widget.get(), kKey);
    widget->show();
    const Pattern* w = widget.get();
    EXPECT_TRUE(WaitFor(
        [w] { return w->windowHandle()->isExposed() && win32::ColorKeyOf(w).updates > 0; }));
    return widget;
}

class ColorKey : public ::testing::Test {
  protected:
    // White covers x 10 to 59 and y 10 to 49, blue covers x 100 to 179 and y 60 to 109, and the
    // rest is key colour. The points and rectangles in the tests below are chosen against this
    // layout.
    void SetUp() override {
        widget = ShowKeyed({200, 120},
                           {{{10, 10, 50, 40}, 0xFFFFFFFF}, {{100, 60, 80, 50}, 0xFF204080}});
    }
    std::unique_ptr<Pattern> widget;
};

TEST_F(ColorKey, FirstShowLeavesOutExactlyTheKeyColour) {
    const win32::ColorKeyState state = win32::ColorKeyOf(widget.get());
    EXPECT_TRUE(state.keyed);
    EXPECT_EQ(state.key, kKey);
    // A lower bound, because the window may be painted more than once while it comes up. The shape
    // still changes exactly once, as painting the same pattern again alters no pixel's state.
    EXPECT_GE(state.pixelsExamined, 200u * 120u);
    EXPECT_EQ(state.changes, 1u);
    EXPECT_TRUE(CopyFollowsPattern(*widget));
    if (!OnX()) {
        EXPECT_EQ(state.requestsSent, 0u);
    }
}

// Each step changes the pattern and repaints one rectangle; only that
// rectangle is examined, and the shape changes only where a pixel's state did.
TEST_F(ColorKey, RepaintChangesOnlyWhatItRepainted) {
    struct Step {
        const char* what;
        QRect rect;
        QRgb colour;
        bool changesShape;
        int requests;  // on X: one UNION or one SUBTRACT
    };
    // The steps build on each other, so their order matters: the second keys out what the first
    // made opaque. The fifth colour differs from the key by one in red, which must be enough to
    // make it opaque. The last covers x 40 to 139 and y 30 to 89, taking a corner of the white
    // block and part of the blue one; its changes all go the same way, so one SUBTRACT does.
    const Step steps[] = {
        {"key area made opaque", {20, 70, 30, 30}, 0xFFFFFFFF, true, 1},
        {"and keyed out again", {20, 70, 30, 30}, kKey, true, 1},
        {"dot on an opaque area", {30, 20, 3, 3}, 0xFF000000, false, 0},
        {"key repainted on the key", {150, 10, 16, 16}, kKey, false, 0},
        {"a colour one step from the key", {150, 10, 16, 16}, 0xFFFE00FF, true, 1},
        {"across opaque and keyed pixels", {40, 30, 100, 60}, kKey, true, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const win32::ColorKeyState before = win32::ColorKeyOf(widget.get());
        widget->fills.push_back({step.rect, step.colour});
        // repaint() paints before it returns, so the counters can be read straight after it
        // without running the event loop. The first step, for example, must add exactly 30 * 30 =
        // 900 examined pixels.
        widget->repaint(step.rect);
        const win32::ColorKeyState after = win32::ColorKeyOf(widget.get());
        EXPECT_EQ(after.updates, before.updates + 1);
        EXPECT_EQ(after.pixelsExamined - before.pixelsExamined,
                  std::uint64_t(step.rect.width()) * step.rect.height());
        EXPECT_EQ(after.changes - before.changes, step.changesShape ? 1u : 0u);
        EXPECT_EQ(after.requestsSent - before.requestsSent,
                  OnX() ? std::uint64_t(step.requests) : 0u);
        EXPECT_TRUE(CopyFollowsPattern(*widget));
    }
}

TEST_F(ColorKey, UpdateIsExaminedWhenTheWindowRepaints) {
    const std::uint64_t updates = win32::ColorKeyOf(widget.get()).updates;
    widget->fills.push_back({{120, 20, 10, 10}, 0xFFFFFFFF});
    // Unlike repaint(), update() only schedules the paint. The counter was read beforehand, so the
    // wait ends when a later paint has been examined.
    widget->update(120, 20, 10, 10);
    ASSERT_TRUE(WaitFor([&] { return win32::ColorKeyOf(widget.get()).updates > updates; }));
    EXPECT_TRUE(CopyFollowsPattern(*widget));
}

TEST_F(ColorKey, GrownWindowGainsOnlyItsPaintedPixels) {
    widget->fills.push_back({{150, 100, 100, 60}, 0xFFFFFFFF});  // partly in the new area
    widget->resize(300, 180);
    // (249, 159) is the last pixel of the new fill and lies beyond the old 200 x 120 window. Once
    // the copy calls it opaque, the paint of the grown area has been examined and the whole
    // pattern can be compared.
    ASSERT_TRUE(WaitFor([&] {
        return widget->windowHandle()->isExposed() &&
               win32::ColorKeyOpaqueAt(widget.get(), {249, 159});
    }));
    EXPECT_TRUE(CopyFollowsPattern(*widget));
    EXPECT_FALSE(win32::ColorKeyOpaqueAt(widget.get(), {280, 170}));  // key colour in the new area
}

TEST_F(ColorKey, ShrunkWindowKeepsTheStateOfPixelsBeyondIt) {
    widget->resize(90, 50);
    // The backing store takes its new size when the smaller window is painted, so waiting for it
    // makes sure the shrink has gone through before the copy is read.
    ASSERT_TRUE(WaitFor([&] { return widget->backingStore()->size() == QSize(90, 50); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(win32::ColorKeyOpaqueAt(widget.get(), {150, 80}));   // opaque when it was last seen
    EXPECT_FALSE(win32::ColorKeyOpaqueAt(widget.get(), {150, 20}));  // keyed out when last seen
    // Now covers only the 90 x 50 pixels still in the window; the two checks above look at pixels
    // outside it.
    EXPECT_TRUE(CopyFollowsPattern(*widget));

    // Both areas swap state while out of sight, so the remembered state is wrong for them when the
    // window grows back. The copy has to take the newly painted pixels instead, in both
    // directions: (150, 20) becomes opaque and (150, 80) keyed out.
    widget->fills.push_back({{100, 10, 60, 30}, 0xFFFFFFFF});  // opaque when it comes back
    widget->fills.push_back({{100, 60, 80, 50}, kKey});        // keyed out when it comes back
    widget->resize(200, 120);
    ASSERT_TRUE(WaitFor([&] { return win32::ColorKeyOpaqueAt(widget.get(), {150, 20}); }));
    EXPECT_TRUE(CopyFollowsPattern(*widget));
}

TEST(ColorKeyDefault, ShapeNeverSetFollowsTheWindowSize) {
    // The fill is larger than either window size, so no key-coloured pixel is ever painted. The
    // shape then stays at its default, which covers the window at any size, and growing it needs
    // neither a change nor a request.
    auto widget = ShowKeyed({120, 80}, {{{0, 0, 400, 400}, 0xFFFFFFFF}});
    widget->resize(160, 100);
    ASSERT_TRUE(WaitFor([&] { return widget->backingStore()->size() == QSize(160, 100); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(CopyFollowsPattern(*widget));
    EXPECT_EQ(win32::ColorKeyOf(widget.get()).changes, 0u);
    EXPECT_EQ(win32::ColorKeyOf(widget.get()).requestsSent, 0u);
}

TEST_F(ColorKey, NewKeyReexaminesTheWholeWindow) {
    const std::uint64_t examined = win32::ColorKeyOf(widget.get()).pixelsExamined;
    // White becomes the key and magenta an ordinary colour, with nothing in the pattern changed.
    // CopyFollowsPattern cannot be used here because opaqueAt compares with kKey, so one point of
    // each colour is checked.
    win32::SetColorKey(widget.get(), 0xFFFFFFFF);
    ASSERT_TRUE(WaitFor(
        [&] { return win32::ColorKeyOf(widget.get()).pixelsExamined >= examined + 200 * 120; }));
    EXPECT_FALSE(win32::ColorKeyOpaqueAt(widget.get(), {20, 20}));  // white
    EXPECT_TRUE(win32::ColorKeyOpaqueAt(widget.get(), {5, 5}));     // magenta
    EXPECT_TRUE(win32::ColorKeyOpaqueAt(widget.get(), {120, 80}));  // blue
}

TEST_F(ColorKey, RemovedKeyGivesBackTheWholeWindow) {
    win32::RemoveColorKey(widget.get());
    EXPECT_FALSE(win32::ColorKeyOf(widget.get()).keyed);
    // The point is still painted magenta, but without a key every pixel of the window belongs to
    // it.
    EXPECT_TRUE(win32::ColorKeyOpaqueAt(widget.get(), {5, 5}));
    widget->repaint();  // no longer followed

    win32::SetColorKey(widget.get(), kKey);
    ASSERT_TRUE(WaitFor([&] { return win32::ColorKeyOf(widget.get()).updates > 0; }));
    EXPECT_TRUE(CopyFollowsPattern(*widget));
}

// Qt makes a new platform window for the same QWindow (as xcb does when
// window flags change); the new one has the default shape.
TEST_F(ColorKey, NewNativeWindowStartsAFreshCopy) {
    const WId before = widget->windowHandle()->winId();
    const std::uint64_t examined = win32::ColorKeyOf(widget.get()).pixelsExamined;
    widget->hide();
    // Destroys only the platform window; the QWidget and its QWindow stay, and show() creates a
    // new native window with another id.
    widget->windowHandle()->destroy();
    widget->show();
    ASSERT_TRUE(WaitFor([&] {
        return widget->windowHandle()->isExposed() &&
               win32::ColorKeyOf(widget.get()).pixelsExamined >= examined + 200 * 120;
    }));
    EXPECT_NE(widget->windowHandle()->winId(), before);
    // Keyed out again from the new window's whole rectangle.
    EXPECT_EQ(win32::ColorKeyOf(widget.get()).changes, 2u);
    EXPECT_TRUE(CopyFollowsPattern(*widget));
}

// --- The copy's spans ------------------------------------------------------------

QImage Paint(QSize size, QImage::Format format, const QList<Pattern::Fill>& fills) {
    QImage image(size, format);
    image.fill(QColor::fromRgb(kKey));
    QPainter painter(&image);
    for (const Pattern::Fill& fill : fills)
        painter.fillRect(fill.rect, QColor::fromRgb(fill.colour));
    return image;
}

// Works out the expected result one pixel at a time: the pixels in rect whose state differs
// between the images and is opaqueAfter in the second. Called with true it gives what must be
// added to the shape, with false what must be removed.
QRegion Pixels(const QImage& before, const QImage& after, QRect rect, bool opaqueAfter) {
    QRegion region;
    auto opaque = [](const QImage& image, int x, int y) {
        return (image.pixel(x, y) & 0xFFFFFF) != (kKey & 0xFFFFFF);
    };
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (opaque(before, x, y) != opaque(after, x, y) && opaque(after, x, y) == opaqueAfter)
                region += QRect(x, y, 1, 1);
    return region;
}

// The rectangles cover exactly `expected`, each pixel once.
::testing::AssertionResult CoverExactly(const std::vector<xcb_rectangle_t>& rects,
                                        const QRegion& expected) {
    QRegion covered;
    std::int64_t area = 0;
    for (const xcb_rectangle_t& r : rects) {
        covered += QRect(r.x, r.y, r.width, r.height);
        area += std::int64_t(r.width) * r.height;
    }
    std::int64_t expectedArea = 0;
    for (const QRect& r : expected) expectedArea += std::int64_t(r.width()) * r.height();
    if (covered != expected)
        return ::testing::AssertionFailure() << "rectangles cover other pixels";
    if (area != expectedArea) return ::testing::AssertionFailure() << "rectangles overlap";
    return ::testing::AssertionSuccess();
}

TEST(ColorKeySpans, ChangedPixelsBecomeFewRectangles) {
    const QRgb white = 0xFFFFFFFF;
    QList<Pattern::Fill> triangle;
    // The rows are 1, 4, 7 and so on up to 58 pixels wide. No two neighbouring rows have the same
    // run, so none can be merged and 20 rectangles are the fewest possible.
    for (int y = 0; y < 20; ++y) triangle.push_back({{5, 10 + y, 1 + 3 * y, 1}, white});
    struct Case {
        const char* what;
        QList<Pattern::Fill> before, after;
        QRect examined;  // null: the whole image
        QImage::Format format;
        int rectangles;
    };
    constexpr auto kRgb32 = QImage::Format_RGB32;
    // clang-format off
    const Case cases[] = {
        {"a block becomes opaque", {}, {{{10, 5, 30, 20}, white}}, {}, kRgb32, 1},
        {"a block across 64-bit words", {}, {{{60, 0, 70, 40}, white}}, {}, kRgb32, 1},
        {"a block keyed out at the edge", {{{0, 0, 130, 40}, white}}, {{{100, 10, 30, 30}, kKey}},
         {}, kRgb32, 1},
        {"rows of different runs", {}, triangle, {}, kRgb32, 20},
        {"opaque moves right", {{{0, 0, 65, 40}, white}}, {{{65, 0, 65, 40}, white}}, {}, kRgb32, 2},
        {"only the examined rectangle", {}, {{{0, 0, 20, 20}, white}, {{100, 20, 20, 20}, white}},
         {90, 0, 40, 40}, kRgb32, 1},
        {"another pixel format", {}, {{{3, 3, 90, 7}, white}}, {}, QImage::Format_RGB16, 1},
        {"a premultiplied image", {{{0, 0, 130, 40}, white}}, {{{3, 3, 90, 7}, kKey}}, {},
         QImage::Format_ARGB32_Premultiplied, 1},
    };
    // clang-format on
    const QSize size(130, 40);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage before = Paint(size, c.format, c.before);
        const QImage after = Paint(size, c.format, c.after);
        const QRect rect = c.examined.isNull() ? QRect(QPoint(), size) : c.examined;
        win32::ShapeCopy copy;
        win32::ShapeDelta delta;
        copy.reset(size);
        // Brings the copy from its default to the first image. Its rectangles are cleared away so
        // that the delta holds only the step from the first image to the second.
        copy.update(before, QRect(QPoint(), size), kKey, delta);
        delta.clear();
        EXPECT_EQ(copy.update(after, rect, kKey, delta),
                  std::int64_t(rect.width()) * rect.height());
        EXPECT_TRUE(CoverExactly(delta.added, Pixels(before, after, rect, true)));
        EXPECT_TRUE(CoverExactly(delta.removed, Pixels(before, after, rect, false)));
        EXPECT_EQ(int(delta.added.size() + delta.removed.size()), c.rectangles);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Outside the examined rectangle the copy must still hold the first image's state,
                // even where the second image differs.
                const QImage& seen = rect.contains(x, y) ? after : before;
                ASSERT_EQ(copy.contains({x, y}), (seen.pixel(x, y) & 0xFFFFFF) != (kKey & 0xFFFFFF))
                    << x << "," << y;
            }
    }
}

// Once the shape is explicit, a grown window's new pixels are outside until
// examined, also those sharing a 64-bit word with old ones.
TEST(ColorKeySpans, GrownWindowGainsItsNewPixels) {
    const QList<Pattern::Fill> opaque = {{{0, 0, 200, 40}, 0xFFFFFFFF}};
    win32::ShapeCopy copy;
    win32::ShapeDelta delta;
    copy.reset({100, 40});
    copy.update(Paint({100, 40}, QImage::Format_RGB32, {{{10, 0, 90, 40}, 0xFFFFFFFF}}),
                QRect(0, 0, 100, 40), kKey, delta);
    // The ten key-coloured columns at the left have made the shape explicit. With a default shape,
    // the new pixels would count as inside and the next check would mean nothing.
    ASSERT_FALSE(copy.isDefault());
    // Columns 64 to 127 share a 64-bit word, so the new columns 100 to 127 lie in the same word as
    // the old columns 64 to 99.
    copy.setWindowSize({130, 50});
    EXPECT_FALSE(copy.contains({100, 0}));
    delta.clear();
    copy.update(Paint({130, 50}, QImage::Format_RGB32, opaque), QRect(0, 0, 130, 50), kKey, delta);
    // Added are the once keyed columns 0 to 9 and the new columns 100 to 129, in rows 0 to 39. The
    // new rows 40 to 49 are painted in key colour and were outside already, so nothing is removed.
    EXPECT_TRUE(CoverExactly(delta.added, QRegion(0, 0, 130, 40) - QRegion(10, 0, 90, 40)));
    EXPECT_TRUE(delta.removed.empty());
}

// --- On an X server ------------------------------------------------------------

class ColorKeyX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        connection = win32::X11Connection();
        if (!connection) GTEST_SKIP() << "needs an X display (QT_QPA_PLATFORM=xcb)";
        screen = win32::X11DefaultScreen();
        widget =
            ShowKeyed({240, 160}, {{{20, 20, 80, 60}, 0xFFFFFFFF}, {{140, 90, 60, 40}, 0xFF204080}},
                      {100, 100});
        // Waits for the first shape request to be sent; the round trip after it lets the server
        // work through it before a test begins.
        ASSERT_TRUE(WaitFor([&] { return win32::ColorKeyOf(widget.get()).requestsSent > 0; }));
        win32::X11RoundTrip();
    }

    // Asks for the id afresh at every call, because the native window can be replaced during a
    // test.
    xcb_window_t xid() const { return static_cast<xcb_window_t>(widget->windowHandle()->winId()); }

    // The bounding shape as the server holds it, in window coordinates. The rectangles lie inside
    // the reply, so they are read before it is freed. Without a reply the region is empty.
    QRegion serverShape() const {
        auto* reply = xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, xid(), XCB_SHAPE_SK_BOUNDING),
            nullptr);
        QRegion region;
        if (!reply) return region;
        const xcb_rectangle_t* rects = xcb_shape_get_rectangles_rectangles(reply);
        for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply); ++i)
            region += QRect(rects[i].x, rects[i].y, rects[i].width, rects[i].height);
        std::free(reply);
        return region;
    }

    ::testing::AssertionResult serverFollowsPattern() const {
        win32::X11RoundTrip();
        const QRegion shape = serverShape();
        for (int y = 0; y < widget->height(); ++y)
            for (int x = 0; x < widget->width(); ++x) {
                if (shape.contains(QPoint(x, y)) != widget->opaqueAt({x, y}))
                    return ::testing::AssertionFailure()
                           << "server shape wrong at " << x << "," << y;
                if (win32::ColorKeyOpaqueAt(widget.get(), {x, y}) != widget->opaqueAt({x, y}))
                    return ::testing::AssertionFailure() << "copy wrong at " << x << "," << y;
            }
        return ::testing::AssertionSuccess();
    }

    QPoint onScreen(QPoint point) const {
        auto* reply = xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, xid(), screen->root, point.x(), point.y()),
            nullptr);
        const QPoint global = reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
        std::free(reply);
        return global;
    }

    // What the screen shows in `width` pixels from `global` to the right.
    std::vector<QRgb> screenRow(QPoint global, int width) const {
        auto* reply =
            xcb_get_image_reply(connection,
                                xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root,
                                              global.x(), global.y(), width, 1, ~0u),
                                nullptr);
        std::vector<QRgb> pixels;
        if (reply && xcb_get_image_data_length(reply) >= 4 * width) {
            const auto* data = reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply));
            for (int i = 0; i < width; ++i) pixels.push_back(data[i] & 0xFFFFFF);
        }
        std::free(reply);
        return pixels;
    }

    // The child of the root that holds the window: its frame under a window manager.
    xcb_window_t topLevel() const {
        xcb_window_t window = xid();
        for (;;) {
            auto* tree =
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
            if (!tree) return XCB_NONE;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == screen->root || parent == XCB_NONE) return window;
            window = parent;
        }
    }

    // Moves the real pointer and asks which child of the root it is in. The server handles one
    // connection's requests in order, so the answer is for the new position. Over the bare root
    // the result is XCB_NONE. Because it is a child of the root, it has to be compared with
    // topLevel() and not with xid().
    xcb_window_t windowUnderPointerAt(QPoint global) const {
        xcb_warp_pointer(connection, XCB_NONE, screen->root, 0, 0, 0, 0, global.x(), global.y());
        auto* reply = xcb_query_pointer_reply(connection,
                                              xcb_query_pointer(connection, screen->root), nullptr);
        const xcb_window_t child = reply ? reply->child : XCB_NONE;
        std::free(reply);
        return child;
    }

    xcb_connection_t* connection = nullptr;
    xcb_screen_t* screen = nullptr;
    std::unique_ptr<Pattern> widget;
};

TEST_F(ColorKeyX11, ServerShapeFollowsRepaints) {
    EXPECT_TRUE(serverFollowsPattern());
    // Lies wholly on key colour, below the white block and left of the blue one, so the first pass
    // adds all of it to the shape and the second takes all of it away again.
    const QRect rect(60, 100, 40, 30);
    for (QRgb colour : {QRgb(0xFFFFFFFF), kKey}) {
        widget->fills.push_back({rect, colour});
        widget->repaint(rect);
        EXPECT_TRUE(serverFollowsPattern()) << std::hex << colour;
    }
    const std::uint64_t sent = win32::ColorKeyOf(widget.get()).requestsSent;
    widget->fills.push_back({{30, 30, 4, 4}, 0xFF000000});  // on white
    widget->repaint(30, 30, 4, 4);
    EXPECT_EQ(win32::ColorKeyOf(widget.get()).requestsSent, sent);
}

TEST_F(ColorKeyX11, GrownWindowsShapeTakesItsNewPixels) {
    widget->fills.push_back({{200, 20, 90, 170}, 0xFFFFFFFF});  // mostly in the new area
    widget->resize(300, 200);
    ASSERT_TRUE(WaitFor([&] {
        return widget->size() == QSize(300, 200) &&
               win32::ColorKeyOpaqueAt(widget.get(), {280, 180});
    }));
    EXPECT_TRUE(serverFollowsPattern());
}

TEST_F(ColorKeyX11, DesktopShowsThroughKeyedPixelsAndTakesTheirClicks) {
    // A place of its own on the screen; what the desktop shows there first.
    const QPoint place(820, 640);
    const QPoint keyed(0, 150), opaque(50, 50);  // in the window
    constexpr int kStrip = 20;                   // key-coloured pixels from `keyed` on
    // Must be read before the window moves there, as it is what the later pixels are compared
    // with. The row is at y 790, so a lower screen gives an empty result and ends the test at the
    // next line.
    const std::vector<QRgb> desktop = screenRow(place + keyed, kStrip);
    ASSERT_EQ(desktop.size(), std::size_t(kStrip));
    widget->move(place);
    ASSERT_TRUE(WaitFor([&] { return onScreen({0, 0}) == place; }));

    // The window manager shapes its frame after the window's shape, and the
    // moved window repaints what was covered: give them time.
    EXPECT_TRUE(WaitFor([&] { return screenRow(place + keyed, kStrip) == desktop; }, 3000))
        << "neither key colour nor black should show where the desktop was";
    EXPECT_TRUE(WaitFor([&] {
        return screenRow(place + opaque, 1) == std::vector<QRgb>{0xFFFFFF};
    })) << "the window's white should show";
    EXPECT_NE(windowUnderPointerAt(place + keyed), topLevel());
    EXPECT_EQ(windowUnderPointerAt(place + opaque), topLevel());
}

TEST_F(ColorKeyX11, EveryNewWindowGetsTheDefaultColormapAndAShape) {
    // Looks up xid() at each call, so the second use below asks about the new window.
    auto colormap = [&] {
        auto* reply = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, xid()), nullptr);
        const xcb_colormap_t id = reply ? reply->colormap : XCB_NONE;
        std::free(reply);
        return id;
    };
    EXPECT_EQ(colormap(), screen->default_colormap);

    const xcb_window_t before = xid();
    const std::uint64_t examined = win32::ColorKeyOf(widget.get()).pixelsExamined;
    // Changing a flag hides the widget, so it has to be shown again. The check that the id differs
    // makes sure the colormap and shape read afterwards belong to a new window and not to the old
    // one.
    widget->setWindowFlag(Qt::WindowStaysOnTopHint);
    widget->show();
    ASSERT_TRUE(WaitFor([&] {
        return widget->windowHandle()->isExposed() &&
               win32::ColorKeyOf(widget.get()).pixelsExamined >= examined + 240 * 160;
    }));
    ASSERT_NE(xid(), before);
    EXPECT_EQ(colormap(), screen->default_colormap);
    EXPECT_TRUE(serverFollowsPattern());
}

TEST_F(ColorKeyX11, RemovedKeyUnshapesTheWindow) {
    win32::RemoveColorKey(widget.get());
    win32::X11RoundTrip();
    auto* extents = xcb_shape_query_extents_reply(
        connection, xcb_shape_query_extents(connection, xid()), nullptr);
    ASSERT_NE(extents, nullptr);
    // Tells a window with no shape from one whose explicit shape happens to be its full rectangle;
    // comparing rectangles would not.
    EXPECT_FALSE(extents->bounding_shaped);
    std::free(extents);
}

// The requests themselves, on a window of our own.
class ShapeLinkX11 : public ::testing::Test {
  protected:
    void SetUp() override {
        connection = win32::X11Connection();
        if (!connection) GTEST_SKIP() << "needs an X display (QT_QPA_PLATFORM=xcb)";
        window = xcb_generate_id(connection);
        xcb_screen_t* screen = win32::X11DefaultScreen();
        // The window is never mapped; a shape can be set and read without that. Its border width
        // is 0, so the default bounding shape is exactly 0, 0, 1200 x 600.
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1200, 600,
                          0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    void TearDown() override {
        // Also runs after a skipped SetUp, where the window is still XCB_NONE and there is nothing
        // to destroy.
        if (connection && window != XCB_NONE) xcb_destroy_window(connection, window);
    }
    std::vector<xcb_rectangle_t> serverRectangles() const {
        win32::X11RoundTrip();
        auto* reply = xcb_shape_get_rectangles_reply(
            connection, xcb_shape_get_rectangles(connection, window, XCB_SHAPE_SK_BOUNDING),
            nullptr);
        std::vector<xcb_rectangle_t> rects;
        if (!reply) return rects;
        const xcb_rectangle_t* data = xcb_shape_get_rectangles_rectangles(reply);
        rects.assign(data, data + xcb_shape_get_rectangles_rectangles_length(reply));
        std::free(reply);
        return rects;
    }
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
};

::testing::AssertionResult SameRectangles(const std::vector<xcb_rectangle_t>& actual,
                                          const std::vector<xcb_rectangle_t>& expected) {
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << actual.size() << " rectangles, expected " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        const xcb_rectangle_t &a = actual[i], &e = expected[i];
        if (a.x != e.x || a.y != e.y || a.width != e.width || a.height != e.height)
            return ::testing::AssertionFailure() << "rectangle " << i << " differs";
    }
    return ::testing::AssertionSuccess();
}

// More rectangles than one request may carry: a too long request would close
// Qt's connection, and a big request would leave the shape empty.
TEST_F(ShapeLinkX11, ManyRectanglesAreSplitIntoRequestsThatFit) {
    std::vector<xcb_rectangle_t> board;  // a checkerboard: no two pixels merge
    // Half of the 720000 pixels, so 360000 rectangles of 8 bytes, or 2880000 bytes. An ordinary X
    // request holds at most 65535 units of 4 bytes, or 262140 bytes. The loops go row by row from
    // the left, in the order the server reports.
    for (int y = 0; y < 600; ++y)
        for (int x = y % 2; x < 1200; x += 2)
            board.push_back({std::int16_t(x), std::int16_t(y), 1, 1});
    win32::ShapeLink link(connection);
    ASSERT_TRUE(link.usable());
    // An unshaped window counts as its full rectangle, and adding to that would change nothing.
    // Taking everything away first leaves an empty shape, so the result holds just the squares
    // added next.
    EXPECT_EQ(link.combine(window, XCB_SHAPE_SO_SUBTRACT, {{0, 0, 1200, 600}}), 1);
    EXPECT_GT(link.combine(window, XCB_SHAPE_SO_UNION, board), 1);
    EXPECT_TRUE(SameRectangles(serverRectangles(), board));

    EXPECT_EQ(link.reset(window), 1);
    EXPECT_TRUE(SameRectangles(serverRectangles(), {{0, 0, 1200, 600}}));
}

// A Qt message handler is a plain function pointer, so the lambda installed below cannot capture
// the list and reaches it through this pointer. It is set only while that handler is installed.
QStringList* capturedWarnings = nullptr;

TEST_F(ShapeLinkX11, FailedRequestIsReported) {
    QStringList warnings;
    capturedWarnings = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            capturedWarnings->append(text);
        });
    {
        win32::ShapeLink link(connection);
        // Destroyed ahead of the shape request on the same connection, so the server meets an id
        // that no longer exists and answers with an error.
        xcb_destroy_window(connection, window);
        link.combine(window, XCB_SHAPE_SO_UNION, {{0, 0, 10, 10}});
        win32::X11RoundTrip();
    }  // reports what the server answered
    // Put back before the list goes out of scope, since a later message would otherwise be written
    // through a pointer to a dead object.
    qInstallMessageHandler(previous);
    capturedWarnings = nullptr;
    window = XCB_NONE;  // nothing left to destroy
    // The handler takes messages of every type, so this also checks that nothing else was logged
    // meanwhile.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("colour key: cannot add to the shape (window 0x"))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains("X error 3")) << warnings[0].toStdString();  // BadWindow
}

}  // namespace
