// The pen, the swatches and the eraser, driven through Qt: which moves draw,
// the dot's colour and size on pic's layer, the board's ring beside pic and
// the colour key it changes, clearing and toggling the surface.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>
#include <utility>
#include <vector>

#include "platform/forms/color.h"
#include "platform/forms/picture_file.h"
#include "platform/win32/color_key.h"
#include "platform/win32/picture.h"
#include "support/board_fixture.h"

namespace {

constexpr QRgb kGrey = qRgb(128, 128, 128);
constexpr QRgb kMagenta = qRgb(255, 0, 255);

// The pixels of one colour near a point: their bounding box and number.
struct Painted {
    QRect box;
    int pixels = 0;
};

// Searches a square of 2 * reach + 1 pixels a side, 25 by 25 at the default reach, cut to the
// image's bounds. The mask drops the alpha byte, so a plain 0 matches black. With no match the box
// stays empty and the count is 0, as it is for a point far outside the image.
Painted paintedNear(const QImage& image, QPoint centre, QRgb colour, int reach = 12) {
    Painted p;
    const QRect area =
        QRect(centre - QPoint(reach, reach), centre + QPoint(reach, reach)) & image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                p.box |= QRect(x, y, 1, 1);
                ++p.pixels;
            }
    return p;
}

win32::IPictureDisp solidPicture(QSize size, QRgb colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return win32::PictureFromImage(image);
}

class PenTest : public testing_support::BoardTest {
protected:
    // The surface has to start hidden, because the tests take the first eraser click to show it.
    // If it started shown, that click would hide it and the drawing checks would look at the wrong
    // state.
    void SetUp() override {
        BoardTest::SetUp();
        ASSERT_FALSE(board->pic.Visible());
    }
    void TearDown() override {
        // QTest remembers held buttons across tests.
        QTestPrivate::qtestMouseButtons = Qt::NoButton;
        BoardTest::TearDown();
    }

    // The widget is fetched anew at each call, so no test holds a pointer of its own across the
    // fixture's teardown.
    QWidget* picWidget() const { return board->pic.widget(); }
    QWindow* window() const { return board->widget()->windowHandle(); }
    // pic's border: its layer and scale start 2 pixels into its widget.
    static QPoint layerPoint(QPoint widgetPoint) { return widgetPoint - QPoint(2, 2); }

    // A click on Image3 both clears pic and flips its visibility, so an even number of clicks ends
    // where it began. The settle lets the resulting paint events run before the caller looks.
    void clickEraser() {
        QTest::mouseClick(board->Image3.widget(), Qt::LeftButton);
        settle();
    }
    void clickSwatch(std::int16_t index) {
        QTest::mouseClick(board->lon(index).widget(), Qt::LeftButton);
        settle();
    }
    // A move straight to pic's widget, with any set of buttons and keys.
    void sendMove(QPoint at, Qt::MouseButtons buttons, Qt::KeyboardModifiers keys = {}) {
        sendMouse(QEvent::MouseMove, at, Qt::NoButton, buttons, keys);
    }
    // Here `button` is the one that changed and `buttons` the set held after the change, as Qt
    // reports them. The event goes straight to pic without a hit test, so `at` may lie outside
    // pic, as it does during a drag that leaves it. sendEvent returns after the handler has run;
    // what still waits is the repaint, which is why callers settle before they read the screen.
    void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers keys = {}) {
        QMouseEvent event(type, QPointF(at), QPointF(picWidget()->mapToGlobal(at)), button, buttons,
                          keys);
        QApplication::sendEvent(picWidget(), &event);
    }
    // The surface shown on a grey picture, so that every swatch colour shows.
    void showOnGrey() {
        // The order matters: the eraser click empties the picture, so the grey one must be set
        // after it. On white, the white swatch's dot could not be told from the surface.
        clickEraser();
        ASSERT_TRUE(board->pic.Visible());
        board->pic.setPicture(solidPicture({600, 400}, kGrey));
        settle();
    }
    // Records the Button and Shift that reach the handler, then runs it.
    void recordMoves() {
        // The handler is copied out before it is replaced, so the lambda calls the board's own
        // handler and not itself. A second call would wrap the wrapper and record each move twice.
        auto handler = board->pic.MouseMove;
        board->pic.MouseMove = [this, handler](std::int16_t b, std::int16_t s, float x, float y) {
            moves.emplace_back(b, s);
            handler(b, s, x, y);
        };
    }
    // What the window shows now, without repainting it (a repaint erases the board's rings).
    QImage onScreen() const {
        // Pending paints are run first, so that the backing store is up to date. The copy is deep,
        // which keeps a snapshot taken before an action unchanged by later painting. A backing
        // store that is not a plain image gives a null QImage.
        settle();
        QWidget* w = board->widget();
        auto* device = w->backingStore() ? w->backingStore()->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) return {};
        return static_cast<QImage*>(device)->copy(QRect(QPoint(), w->size()));
    }
    // The strip of magenta board between pic's right edge and the column.
    QPoint stripPoint(int y) const { return {picWidget()->geometry().right() + 16, y}; }

    // Button and Shift pairs in the order in which the moves arrived.
    std::vector<std::pair<int, int>> moves;
};

// Button is a sum of 1 for left, 2 for right and 4 for middle, and Shift one of 1 for Shift, 2 for
// Control and 4 for Alt. Left with right is therefore 3, and Shift with Control is 3 too. A row
// draws just when Button is exactly 1, whatever Shift holds.
TEST_F(PenTest, OnlyTheLeftButtonAloneDrawsWhateverKeysAreHeld) {
    showOnGrey();
    recordMoves();
    const struct {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers keys;
        int button, shift;
        bool draws;
    } rows[] = {
        {Qt::LeftButton, {}, 1, 0, true},
        {Qt::RightButton, {}, 2, 0, false},
        {Qt::MiddleButton, {}, 4, 0, false},
        {Qt::LeftButton | Qt::RightButton, {}, 3, 0, false},
        {Qt::LeftButton | Qt::MiddleButton, {}, 5, 0, false},
        {Qt::NoButton, {}, 0, 0, false},
        {Qt::LeftButton, Qt::ShiftModifier, 1, 1, true},
        {Qt::LeftButton, Qt::ControlModifier, 1, 2, true},
        {Qt::LeftButton, Qt::AltModifier, 1, 4, true},
        {Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, 3, 3, false},
    };
    // Moves with no button held come through the window too.
    QTest::mouseMove(window(), {300, 300});
    // One pointer move may reach the handler more than once, so this part looks at the last record
    // and not at the count.
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), std::make_pair(0, 0));
    int row = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(row);
        // Each row has a spot of its own, 30 pixels from the last. The search reaches 12 pixels to
        // each side, so rows at 40 and 70 look at 28 to 52 and 58 to 82 and cannot count each
        // other's dots.
        const QPoint at(40 + 30 * row++, 60);
        moves.clear();
        sendMove(at, r.buttons, r.keys);
        settle();
        // Exactly one record is needed before moves[0] is read; the assertion also stops the test
        // if a move was lost or doubled.
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].first, r.button);
        EXPECT_EQ(moves[0].second, r.shift);
        // No swatch has been clicked, so the pen is still black, and the grey picture has no black
        // of its own.
        EXPECT_EQ(paintedNear(board->pic.layer(), layerPoint(at), qRgb(0, 0, 0)).pixels > 0,
                  r.draws);
    }
}

TEST_F(PenTest, DrawsAgainOnceTheExtraButtonIsReleased) {
    showOnGrey();
    // Three points 40 pixels apart, one for each phase: the press, the move with both buttons and
    // the move after the right button is up. The default reach keeps the three searches apart.
    const QPoint a(60, 60), b(100, 60), c(140, 60);
    sendMouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonPress, a, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    sendMove(b, Qt::LeftButton | Qt::RightButton);
    // The set passed with the release no longer holds the right button. The next move therefore
    // arrives with left alone, which is the state that draws.
    sendMouse(QEvent::MouseButtonRelease, b, Qt::RightButton, Qt::LeftButton);
    sendMove(c, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, c, Qt::LeftButton, Qt::NoButton);
    settle();
    const QImage layer = board->pic.layer();
    EXPECT_EQ(paintedNear(layer, layerPoint(a), 0).pixels, 0) << "a press draws nothing";
    EXPECT_EQ(paintedNear(layer, layerPoint(b), 0).pixels, 0);
    EXPECT_GT(paintedNear(layer, layerPoint(c), 0).pixels, 0);
}

// The dots are made 40 pixels apart, then compared by size: the coloured ones must match each
// other, and the white one must be larger in both directions.
TEST_F(PenTest, EachSwatchGivesItsColourAndWhiteTheLargerDot) {
    showOnGrey();
    const struct {
        std::int16_t index;
        QRgb colour;
    } swatches[] = {{0, qRgb(255, 255, 255)},
                    {1, qRgb(0, 0, 255)},
                    {2, qRgb(0, 0, 0)},
                    {3, qRgb(192, 0, 0)},
                    {4, qRgb(192, 192, 0)}};
    std::vector<Painted> dots;
    int column = 0;
    for (const auto& s : swatches) {
        SCOPED_TRACE(s.index);
        clickSwatch(s.index);
        EXPECT_EQ(board->pic.FillColor(), board->lon(s.index).BackColor());
        // The fill colour keeps red in its low byte, while QRgb keeps blue there. Blue is
        // 0x00FF0000 on the control and 0x0000FF in Qt, so it is converted before the comparison.
        EXPECT_EQ(forms::toQColor(board->pic.FillColor()).rgb() & 0xFFFFFF, s.colour & 0xFFFFFF);
        const QPoint at(50 + 40 * column++, 80);
        sendMove(at, Qt::LeftButton);
        settle();
        const Painted dot = paintedNear(board->pic.layer(), layerPoint(at), s.colour);
        ASSERT_GT(dot.pixels, 0);
        EXPECT_TRUE(dot.box.contains(layerPoint(at)));
        dots.push_back(dot);
    }
    // Radius 50 twips against 20, each under a 5-pixel pen.
    const Painted& white = dots[0];
    for (std::size_t i = 1; i < dots.size(); ++i) {
        EXPECT_EQ(dots[i].box.size(), dots[1].box.size()) << "swatch " << i;
        EXPECT_EQ(dots[i].pixels, dots[1].pixels) << "swatch " << i;
        // At 15 twips to the pixel the radii are about 3.3 and 1.3 pixels. Twice the radius plus
        // the pen gives about 11.7 against 7.7, so a margin of 2 leaves room for rounding.
        EXPECT_GT(white.box.width(), dots[i].box.width() + 2);
        EXPECT_GT(white.box.height(), dots[i].box.height() + 2);
        EXPECT_GT(white.pixels, dots[i].pixels);
    }
    // The expected width is about 2 * 1.3 + 5 = 7.7 pixels. The bounds of 5 and 10 allow for how
    // the edge pixels fall.
    EXPECT_GE(dots[1].box.width(), 5) << "at least the pen's width";
    EXPECT_LE(dots[1].box.width(), 10);
    // Clicking a swatch draws nothing by itself.
    EXPECT_EQ(paintedNear(board->pic.layer(), layerPoint({300, 200}), kGrey, 20).pixels, 41 * 41);
}

TEST_F(PenTest, BlackBeforeAnySwatchAndTheBlackSwatchDrawsTheSame) {
    showOnGrey();
    EXPECT_EQ(board->pic.FillColor(), 0u);
    const QPoint first(60, 100), second(160, 100);
    sendMove(first, Qt::LeftButton);
    clickSwatch(2);
    EXPECT_EQ(board->pic.FillColor(), 0u);
    sendMove(second, Qt::LeftButton);
    settle();
    const QImage layer = board->pic.layer();
    // A square of 25 pixels starting 12 before the point puts the point at (12, 12) in each copy.
    // The two copies can then be compared whole.
    const QRect around(-12, -12, 25, 25);
    const QImage a = layer.copy(around.translated(layerPoint(first)));
    const QImage b = layer.copy(around.translated(layerPoint(second)));
    // Without this check two empty grey squares would also be equal and the test would pass with
    // nothing drawn.
    EXPECT_GT(paintedNear(a, {12, 12}, 0).pixels, 0);
    EXPECT_EQ(a, b);
}

TEST_F(PenTest, WhiteCoversEarlierDotsOnTheBlankSurface) {
    clickEraser();
    const QPoint at(80, 80);
    sendMove(at, Qt::LeftButton);
    // The layer is read without settling, since the dot is painted into it while the move is
    // handled.
    ASSERT_GT(paintedNear(board->pic.layer(), layerPoint(at), 0).pixels, 0);
    clickSwatch(0);
    // The white dot is about 4 pixels wider than the black one at the same centre, so no black may
    // show around its rim.
    sendMove(at, Qt::LeftButton);
    EXPECT_EQ(paintedNear(board->pic.layer(), layerPoint(at), 0).pixels, 0);
}

TEST_F(PenTest, ADotIsWholeWithNoHoleAtItsCentre) {
    clickEraser();
    const QPoint at(120, 90);
    sendMove(at, Qt::LeftButton);  // black, radius 20 twips in a 5-pixel pen
    EXPECT_EQ(board->pic.layer().pixel(layerPoint(at)) & 0xFFFFFF, 0u) << "the centre is painted";
}

TEST_F(PenTest, PressAndReleaseWithoutMovingDrawsNothing) {
    clickEraser();
    // Both the layer and the screen are recorded, because the board can draw outside pic's layer
    // and a check of the layer alone would miss that.
    const QImage layerBefore = board->pic.layer();
    const QImage shownBefore = onScreen();
    const QPoint at(200, 150);
    QTest::mousePress(window(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, at);
    settle();
    EXPECT_EQ(board->pic.layer(), layerBefore);
    EXPECT_EQ(onScreen(), shownBefore);
}

// The press at the first point draws nothing, so two dots are expected from the two moves. Their
// centres are 60 pixels apart, far more than a dot's width.
TEST_F(PenTest, AFastStrokeLeavesSeparateDots) {
    clickEraser();
    const QPoint a(100, 200), b(160, 200), c(220, 200);
    QTest::mousePress(window(), Qt::LeftButton, {}, a);
    QTest::mouseMove(window(), b);
    QTest::mouseMove(window(), c);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, c);
    settle();
    const QImage layer = board->pic.layer();
    EXPECT_GT(paintedNear(layer, layerPoint(b), 0).pixels, 0);
    EXPECT_GT(paintedNear(layer, layerPoint(c), 0).pixels, 0);
    // The gaps lie midway between the points. With a reach of 10 the first search covers x from
    // 120 to 140, clear of the dots, so black found there could come just from a joining line.
    for (const QPoint gap : {QPoint(130, 200), QPoint(190, 200)})
        EXPECT_EQ(paintedNear(layer, layerPoint(gap), 0, 10).pixels, 0) << "no line joins the dots";
    const QImage seen = onScreen();
    EXPECT_EQ(seen.pixel(190, 200) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_GT(paintedNear(seen, c, 0).pixels, 0) << "the dot is on screen, not only in the layer";
}

TEST_F(PenTest, AMoveBeyondTheRightEdgeRingsTheStripUntilItRepaints) {
    clickEraser();
    clickSwatch(1);
    QWidget* w = board->widget();
    // The drag starts 20 pixels inside pic. The press makes pic the receiver of the moves that
    // follow, even once the pointer has left it.
    const QPoint inside(picWidget()->geometry().right() - 20, 300);
    const QPoint beyond = stripPoint(300);
    // The ring's centre: X, Y in pic's scale, read by the board from its own client area.
    const QPoint centre = layerPoint(beyond);
    const QRgb blue = qRgb(0, 0, 255);
    // The spot has to be plain background and transparent beforehand, or the blue and opaque
    // pixels found later would prove nothing.
    ASSERT_EQ(onScreen().pixel(centre) & 0xFFFFFF, kMagenta & 0xFFFFFF);
    ASSERT_FALSE(win32::ColorKeyOpaqueAt(w, centre + QPoint(1, 0)));

    QTest::mousePress(window(), Qt::LeftButton, {}, inside);
    QTest::mouseMove(window(), beyond);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, beyond);
    settle();
    const QImage seen = onScreen();
    const Painted ring = paintedNear(seen, centre, blue, 6);
    ASSERT_GT(ring.pixels, 0) << "the board's ring in the pen colour";
    // A dot of pic's is at least 5 pixels wide and in theory nearly 8, so a small blue shape here
    // is the board's own drawing.
    EXPECT_LE(ring.box.width(), 5) << "a thin ring, not pic's dot";
    int opaque = 0;
    for (int y = ring.box.top(); y <= ring.box.bottom(); ++y)
        for (int x = ring.box.left(); x <= ring.box.right(); ++x)
            if ((seen.pixel(x, y) & 0xFFFFFF) == (blue & 0xFFFFFF)) {
                EXPECT_TRUE(win32::ColorKeyOpaqueAt(w, {x, y})) << x << "," << y;
                ++opaque;
            }
    // Guards the loop above: it must have visited as many blue pixels as the search counted, and
    // not have passed by visiting none.
    EXPECT_EQ(opaque, ring.pixels);
    EXPECT_EQ(
        paintedNear(board->pic.layer(), board->pic.layer().rect().bottomRight(), blue, 30).pixels,
        0);

    // The ring is not kept anywhere to be drawn again. Repainting the board puts the background
    // back over it, and the colour key has to follow, or an opaque patch would stay in the window.
    w->update();
    settle();
    EXPECT_EQ(paintedNear(onScreen(), centre, blue, 6).pixels, 0)
        << "a repaint of that place erases it";
    // Checks the whole of the old ring's box, so no pixel of the ring may stay opaque.
    for (int y = ring.box.top(); y <= ring.box.bottom(); ++y)
        for (int x = ring.box.left(); x <= ring.box.right(); ++x)
            EXPECT_FALSE(win32::ColorKeyOpaqueAt(w, {x, y})) << x << "," << y;
}

TEST_F(PenTest, TheRingLiesBeneathControlsAndIsGoneWhenTheyGo) {
    clickEraser();
    const QRect swatch = board->lon(1).widget()->geometry();
    // A move reported over the blue swatch, as a drag from pic would.
    const QPoint over = swatch.center() + QPoint(2, 2);
    // The point is 2 pixels past the swatch's centre because the ring's centre loses pic's border.
    // The ring would thus fall exactly on the centre, and in black, which shows against the blue.
    sendMove(over, Qt::LeftButton);
    settle();
    EXPECT_EQ(paintedNear(onScreen(), swatch.center(), 0, 3).pixels, 0);
    EXPECT_EQ(onScreen().pixel(swatch.center()) & 0xFFFFFF, 0x0000FFu);

    // Beneath pic: hiding pic shows the board's background there, not the ring.
    const QPoint onPic(400, 300);
    // This move puts a dot on pic and a ring on the board at the same place. The eraser click then
    // hides pic and uncovers that part of the board.
    sendMove(onPic, Qt::LeftButton);
    clickEraser();
    ASSERT_FALSE(picWidget()->isVisible());
    const QImage seen = onScreen();
    // A reach of 6 gives a square of 13 by 13, and 169 magenta pixels mean that not one belongs to
    // a ring.
    EXPECT_EQ(paintedNear(seen, layerPoint(onPic), kMagenta, 6).pixels, 13 * 13);
    EXPECT_FALSE(win32::ColorKeyOpaqueAt(board->widget(), layerPoint(onPic)));
}

TEST_F(PenTest, ADotRepaintsOnlyAroundItself) {
    clickEraser();
    settle();
    QWidget* w = board->widget();
    for (const QPoint at : {QPoint(300, 300), stripPoint(200)}) {
        // pixelsExamined is a running total, so the cost of one dot is the difference across the
        // move. Work still pending here would be charged to the dot, which is why each pass
        // settles before the next.
        const std::uint64_t before = win32::ColorKeyOf(w).pixelsExamined;
        sendMove(at, Qt::LeftButton);
        settle();
        const std::uint64_t examined = win32::ColorKeyOf(w).pixelsExamined - before;
        EXPECT_GT(examined, 0u);
        // The limit is 1600 pixels, while examining the whole board would take well over 100,000.
        // One point lies on pic and the other on the bare strip, so both ways of drawing are held
        // to it.
        EXPECT_LT(examined, 40u * 40u) << "at " << at.x() << "," << at.y();
    }
}

TEST_F(PenTest, TheEraserClearsAndTogglesTwice) {
    // Both starting states are tried, and two clicks must lead back to the start.
    for (const bool startShown : {false, true}) {
        SCOPED_TRACE(startShown ? "from shown" : "from hidden");
        board->pic.setVisible(startShown);
        clickSwatch(1);
        const win32::IPictureDisp copy = solidPicture({300, 200}, kGrey);
        board->pic2.setPicture(copy);
        for (int click = 1; click <= 2; ++click) {
            SCOPED_TRACE(click);
            // Done again for each click, since the click before has cleared the picture and the
            // dots.
            board->pic.setPicture(solidPicture({400, 300}, kGrey));
            board->pic.Circle(1500, 1500, 20, 0x00FF0000);
            // At 15 twips to the pixel this dot is centred at (600, 400), outside the 400 by 300
            // picture. Clearing must therefore reach past the picture's own area.
            board->pic.Circle(9000, 6000, 20, 0x00FF0000);
            ASSERT_GT(paintedNear(board->pic.layer(), {100, 100}, qRgb(0, 0, 255)).pixels, 0);
            clickEraser();
            // From hidden, click 1 gives true != false, so shown, and click 2 false != false, so
            // hidden. From shown the two results swap.
            EXPECT_EQ(board->pic.Visible(), (click == 1) != startShown);
            EXPECT_EQ(picWidget()->isVisible(), board->pic.Visible());
            ASSERT_TRUE(board->pic.Picture());
            EXPECT_TRUE(board->pic.Picture()->image().isNull());
            const QImage layer = board->pic.layer();
            EXPECT_EQ(layer.size(), board->pic.clientSize());
            // QImage's comparison also needs equal formats, so the white image takes the layer's.
            QImage white(layer.size(), layer.format());
            white.fill(Qt::white);
            EXPECT_EQ(layer, white) << "no picture and no dots";
            // Clearing leaves the pen alone: this is still the blue of the swatch clicked before
            // the loop.
            EXPECT_EQ(board->pic.FillColor(), 0x00FF0000u);
            EXPECT_EQ(board->pic2.Picture(), copy);
        }
        EXPECT_EQ(board->pic.Visible(), startShown);
    }
    EXPECT_TRUE(errors.empty());
}

// Circle is called directly and not through the mouse, so the same steps work while pic is hidden.
TEST_F(PenTest, TheLayerGrowsWithTheSurfaceAndKeepsTheDrawing) {
    for (const bool visible : {true, false}) {
        SCOPED_TRACE(visible ? "shown" : "hidden");
        board->pic.setPicture(forms::LoadPicture(""));
        board->pic.setVisible(visible);
        settle();
        const QPoint early(200, 200);
        board->pic.Circle(early.x() * 15.f, early.y() * 15.f, 20, 0);
        // 3000 and 1500 twips are 200 and 100 pixels. Resizing the board is what makes pic grow.
        board->setWidth(board->Width() + 3000);
        board->setHeight(board->Height() + 1500);
        settle();
        const QSize client = board->pic.clientSize();
        // The client area is 4 pixels narrower than the widget, 2 for the border on each side.
        ASSERT_EQ(client.width(), picWidget()->width() - 4);
        const QPoint late(client.width() - 20, client.height() - 20);
        board->pic.Circle(late.x() * 15.f, late.y() * 15.f, 20, 0);
        settle();
        const QImage layer = board->pic.layer();
        EXPECT_EQ(layer.size(), client);
        EXPECT_GT(paintedNear(layer, early, 0).pixels, 0) << "what was drawn stays";
        EXPECT_GT(paintedNear(layer, late, 0).pixels, 0) << "the grown part is drawn on";
        EXPECT_EQ(layer.pixel(client.width() - 1, 0) & 0xFFFFFF, 0xFFFFFFu)
            << "the back colour beyond";
        // Gives the board its first size back, so that the hidden pass grows it from the same
        // start as the shown one.
        board->setWidth(board->Width() - 3000);
        board->setHeight(board->Height() - 1500);
        settle();
    }
}

}  // namespace
