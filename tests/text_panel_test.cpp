// The text panel: showing and closing it, stepping it with the arrow keys,
// stamping its text on pic; and what it stands on in the runtime: the scroll
// bar's Value and Change, the text box's KeyDown, the frame's caption and
// pointer, Print.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>
#include <ostream>
#include <string>
#include <vector>

#include "platform/forms/runtime_error.h"
#include "platform/forms/screen.h"
#include "platform/forms/scroll_bar.h"
#include "platform/forms/strings.h"
#include "platform/forms/text_box.h"
#include "support/board_fixture.h"

using testing_support::BoardTest;

namespace {

// Colours here carry no alpha: pixel values are masked with 0xFFFFFF before they are compared,
// because QImage::pixel returns the alpha in the top byte.
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kMagenta = 0xFF00FF;

// The smallest rectangle holding every pixel that is not `background`.
QRect inkBox(const QImage& image, QRgb background = kWhite) {
    // Starts null. Uniting a null rectangle with a 1x1 one gives the 1x1 one, so the first pixel
    // found sets the box. An image with nothing but background returns QRect(), which tests as
    // empty.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != background) box |= QRect(x, y, 1, 1);
    return box;
}

// True when at least one pixel has exactly this colour. Smoothed letter edges blend into the
// surface and do not match, so a hit means a fully covered pixel. Pass `colour` without alpha
// bits, or nothing can match.
bool holdsColour(const QImage& image, QRgb colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == colour) return true;
    return false;
}

// A bare container for runtime controls tested without the board.
class Holder : public forms::TwipsScale {
  public:
    // Holder keeps ownership of the widget. Declare a Holder before the controls built on it, so
    // that it is destroyed after them.
    QWidget* clientWidget() const override { return widget_.get(); }

  private:
    std::unique_ptr<QWidget> widget_ = std::make_unique<QWidget>();
};

// Drives the real board through mouse and key events, not by calling its handlers. Show with
// Image7, close with Image8 and stamp with Image9; the keys go straight to the edit inside Text1.
class TextPanelTest : public BoardTest {
  protected:
    void SetUp() override {
        BoardTest::SetUp();
        // pic is shown, as the eraser shows it from the transparent board.
        board->pic.setVisible(true);
        settle();
        // Taken once pic is visible and events have settled. Tests compare later layers with this
        // image to prove that nothing was drawn, or that everything was wiped.
        blank = board->pic.layer();
    }

    QLineEdit* textBox() const { return board->Text1.edit(); }
    // Clicks the centre of the control, then lets the resulting events run, so callers can check
    // the outcome at once.
    static void click(forms::Control& control) {
        QTest::mouseClick(control.widget(), Qt::LeftButton, {}, control.widget()->rect().center());
        settle();
    }
    void showPanel() { click(board->Image7); }
    void closePanel() { click(board->Image8); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(textBox(), key, modifiers);
    }
    // One press, then the key's auto-repeats, then the release.
    void hold(Qt::Key key, int presses) {
        QTest::keyPress(textBox(), key);
        // Starts at 1 because the keyPress above is the first press: hold(key, 8) sends one press,
        // seven repeats and a single release.
        for (int i = 1; i < presses; ++i) {
            // The last argument marks the event as an auto-repeat. It is built by hand so that no
            // release falls between the repeats, as there would be with repeated clicks.
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(textBox(), &repeat);
        }
        QTest::keyRelease(textBox(), key);
    }
    // QPoint(-1, -1) stands for the centre of the pin, since the real centre is known only from
    // the widget. Any other point is used as given, in the pin's own pixels.
    void stamp(Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1)) {
        QWidget* pin = board->Image9.widget();
        if (at == QPoint(-1, -1)) at = pin->rect().center();
        QTest::mousePress(pin, button, {}, at);
        QTest::mouseRelease(pin, button, {}, at);
        settle();
    }
    // Shows the panel, types the text and stamps it; the layer afterwards.
    QImage stampTyped(const QString& text) {
        // Showing comes first, as it puts the panel back at (500, 500). Unless the panel is moved
        // afterwards, two calls therefore print at the same spot and their images can be compared
        // pixel by pixel.
        showPanel();
        QTest::keyClicks(textBox(), text);
        stamp();
        return board->pic.layer();
    }
    QPointF panelPlace() const { return {board->Frame1.Left(), board->Frame1.Top()}; }
    // Twips in pic to its layer's pixels.
    static QPointF pixelsOf(QPointF twips) {
        // At 96 dpi a pixel is 15 twips, so (600, 600) becomes (40, 40). The result may be
        // fractional: 200 twips are 13.33 pixels, and callers round it themselves.
        return {twips.x() / forms::screen().TwipsPerPixelX(),
                twips.y() / forms::screen().TwipsPerPixelY()};
    }

    QImage blank;
};

// ---- The panel's place, step by step ------------------------------------

enum class Act { Show, Close, Key, Hold };

// One action and the full state expected after it. The places are absolute, not relative to the
// step before, so a failing step points at itself.
struct Step {
    Act act;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // Read by Hold alone; a Key step is a single click whatever stands here.
    int presses;
    QPointF place;  // the panel's Left, Top afterwards
    int xChanges;   // Change events of vx during the step
    int yChanges;
};

// The key and modifiers are fillers that the test does not read for this act. The expected changes
// depend on where the bars stood before: a bar already at 5 raises no Change.
Step Show(QPointF place, int xChanges, int yChanges) {
    return {Act::Show, Qt::Key_unknown, {}, 0, place, xChanges, yChanges};
}
// Closing must leave both bars alone, so the change counts are fixed at zero and `place` repeats
// where the panel already was.
Step Close(QPointF place) {
    return {Act::Close, Qt::Key_unknown, {}, 0, place, 0, 0};
}
Step Key(Qt::Key key, QPointF place, int xChanges, int yChanges,
         Qt::KeyboardModifiers modifiers = {}) {
    return {Act::Key, key, modifiers, 1, place, xChanges, yChanges};
}
Step Hold(Qt::Key key, int presses, QPointF place, int xChanges, int yChanges) {
    return {Act::Hold, key, {}, presses, place, xChanges, yChanges};
}

struct Sequence {
    std::string name;
    std::vector<Step> steps;
};
// GoogleTest finds this by argument-dependent lookup and prints the sequence's name in place of
// the raw bytes of the struct.
void PrintTo(const Sequence& sequence, std::ostream* out) {
    *out << sequence.name;
}

// Places are bar values times 100, and one arrow press moves one bar by 1. Holding Left 8 times
// from 500 gives five changes down to 0 and three presses without effect; holding Right 97 times
// gives (10000 - 500) / 100 = 95 changes and two without. Showing again moves just the bars that
// are off 5: from (500, 600) it raises one Change of vy and none of vx. Each sequence starts on a
// fresh board, hence its first Show changes both bars.
const Sequence kSequences[] = {
    {"FirstShow", {Show({500, 500}, 1, 1)}},
    {"ShowWhileShownAndUnmoved", {Show({500, 500}, 1, 1), Show({500, 500}, 0, 0)}},
    {"ShowAfterMoving",
     {Show({500, 500}, 1, 1), Key(Qt::Key_Right, {600, 500}, 1, 0),
      Key(Qt::Key_Down, {600, 600}, 0, 1), Key(Qt::Key_Left, {500, 600}, 1, 0),
      Show({500, 500}, 0, 1), Key(Qt::Key_Up, {500, 400}, 0, 1),
      Key(Qt::Key_Left, {400, 400}, 1, 0), Show({500, 500}, 1, 1)}},
    {"ShowAfterClosing",
     {Show({500, 500}, 1, 1), Key(Qt::Key_Right, {600, 500}, 1, 0), Close({600, 500}),
      Show({500, 500}, 1, 0)}},
    {"HeldLeftStopsAtZero",
     {Show({500, 500}, 1, 1), Hold(Qt::Key_Left, 8, {0, 500}, 5, 0),
      Key(Qt::Key_Left, {0, 500}, 0, 0), Key(Qt::Key_Right, {100, 500}, 1, 0)}},
    {"HeldRightStopsAt10000",
     {Show({500, 500}, 1, 1), Hold(Qt::Key_Right, 97, {10000, 500}, 95, 0),
      Key(Qt::Key_Right, {10000, 500}, 0, 0), Key(Qt::Key_Left, {9900, 500}, 1, 0)}},
    {"HeldUpStopsAtZero",
     {Show({500, 500}, 1, 1), Hold(Qt::Key_Up, 6, {500, 0}, 0, 5),
      Key(Qt::Key_Up, {500, 0}, 0, 0)}},
    {"HeldDownStopsAt10000",
     {Show({500, 500}, 1, 1), Hold(Qt::Key_Down, 120, {500, 10000}, 0, 95),
      Key(Qt::Key_Down, {500, 10000}, 0, 0), Key(Qt::Key_Up, {500, 9900}, 0, 1)}},
    {"ShiftOrCtrlWithAnArrow",
     {Show({500, 500}, 1, 1), Key(Qt::Key_Right, {600, 500}, 1, 0, Qt::ShiftModifier),
      Key(Qt::Key_Down, {600, 600}, 0, 1, Qt::ControlModifier),
      Key(Qt::Key_Left, {500, 600}, 1, 0, Qt::ShiftModifier | Qt::ControlModifier),
      Key(Qt::Key_Up, {500, 500}, 0, 1, Qt::KeypadModifier)}},
    {"OtherKeys",
     {Show({500, 500}, 1, 1), Key(Qt::Key_A, {500, 500}, 0, 0), Key(Qt::Key_Home, {500, 500}, 0, 0),
      Key(Qt::Key_End, {500, 500}, 0, 0), Key(Qt::Key_Backspace, {500, 500}, 0, 0),
      Key(Qt::Key_Space, {500, 500}, 0, 0), Key(Qt::Key_Delete, {500, 500}, 0, 0),
      Key(Qt::Key_PageUp, {500, 500}, 0, 0), Key(Qt::Key_PageDown, {500, 500}, 0, 0),
      Key(Qt::Key_Return, {500, 500}, 0, 0), Key(Qt::Key_Escape, {500, 500}, 0, 0),
      Key(Qt::Key_F5, {500, 500}, 0, 0), Key(Qt::Key_2, {500, 500}, 0, 0),
      Key(Qt::Key_Shift, {500, 500}, 0, 0)}},
};

// The parameter is a whole sequence, so its steps share one board and later steps build on the
// state left by earlier ones.
class TextPanelKeysTest : public TextPanelTest, public ::testing::WithParamInterface<Sequence> {};

TEST_P(TextPanelKeysTest, PlaceAfterEachStep) {
    int xChanges = 0, yChanges = 0;
    // The board's own handlers are copied before being replaced. The wrappers must call them,
    // since it is these handlers that make the panel follow the bars; counting alone would leave
    // it standing.
    auto countX = board->vx.Change, countY = board->vy.Change;
    board->vx.Change = [&, countX] {
        ++xChanges;
        countX();
    };
    board->vy.Change = [&, countY] {
        ++yChanges;
        countY();
    };
    // Before the first showing the panel lies at its designed place, both bars at 0.
    EXPECT_EQ(panelPlace(), QPointF(0, 720));
    EXPECT_EQ(board->vx.Value(), 0);
    EXPECT_EQ(board->vy.Value(), 0);

    int index = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(index++));
        // Reset before the action, so the counts cover this step and not the sum so far.
        xChanges = yChanges = 0;
        switch (step.act) {
            case Act::Show:
                showPanel();
                break;
            case Act::Close:
                closePanel();
                break;
            case Act::Key:
                press(step.key, step.modifiers);
                break;
            case Act::Hold:
                hold(step.key, step.presses);
                break;
        }
        EXPECT_EQ(panelPlace(), step.place);
        // Ties the bars to the panel: both must agree after a step, also at the bounds and after
        // closing.
        EXPECT_EQ(board->vx.Value() * 100, step.place.x());
        EXPECT_EQ(board->vy.Value() * 100, step.place.y());
        EXPECT_EQ(xChanges, step.xChanges);
        EXPECT_EQ(yChanges, step.yChanges);
        // Any act but Close expects a visible panel, so a sequence must show the panel again
        // before it uses a key after Close.
        EXPECT_EQ(board->Frame1.Visible(), step.act != Act::Close);
    }
    EXPECT_TRUE(errors.empty());
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Sequences, TextPanelKeysTest, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return info.param.name; });

// Showing again resets the place but not the text. The panel is moved to (600, 500) first, so the
// return to (500, 500) is a real move.
TEST_F(TextPanelTest, TheTextStaysThroughMovingClosingAndShowing) {
    showPanel();
    QTest::keyClicks(textBox(), "note");
    press(Qt::Key_Right);
    closePanel();
    EXPECT_EQ(board->Text1.Text(), "note");
    showPanel();
    EXPECT_EQ(panelPlace(), QPointF(500, 500));
    EXPECT_EQ(board->Text1.Text(), "note");
    EXPECT_EQ(board->pic.layer(), blank) << "closing and showing draw nothing";
}

TEST_F(TextPanelTest, TheCaretMovesWithTheArrowsAlsoAtTheBound) {
    showPanel();
    QTest::keyClicks(textBox(), "abcdef");
    ASSERT_EQ(textBox()->cursorPosition(), 6);
    // The caret goes from 6 to 0 in six presses while the panel goes from 500 to 0 in five. The
    // last press moves the caret alone, which shows that the key still reaches the box when the
    // bar can go no further.
    hold(Qt::Key_Left, 6);  // five steps to the bound, the sixth at it
    EXPECT_EQ(board->Frame1.Left(), 0);
    EXPECT_EQ(textBox()->cursorPosition(), 0);
    // The arrow moves the panel and also keeps its usual effect in the box: with Shift it selects
    // the letter after the caret.
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(textBox()->selectedText(), "a");
    EXPECT_EQ(board->Text1.Text(), "abcdef");
}

TEST_F(TextPanelTest, PressesAndDragsOnThePanelDrawNothingAndMoveNothing) {
    showPanel();
    QWidget* frame = board->Frame1.widget();
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(4, 40));
    QTest::mouseMove(frame, QPoint(60, 50));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(60, 50));
    settle();
    EXPECT_EQ(panelPlace(), QPointF(500, 500));
    EXPECT_EQ(board->pic.layer(), blank);
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextPanelTest, FollowingTheBarsIs16BitArithmetic) {
    // Outside the board's range: a bar widened so that Value * 100 leaves 16 bits.
    board->vx.setMax(1000);
    // 327 * 100 = 32700 still fits below 32767, while 328 * 100 = 32800 does not.
    board->vx.setValue(327);
    EXPECT_EQ(board->Frame1.Left(), 32700);
    try {
        // The bar runs Change inside its setter, so an error raised while the panel follows comes
        // out of setValue itself and can be caught here.
        board->vx.setValue(328);
        ADD_FAILURE() << "no overflow";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    // The product fails before it is assigned, so the panel keeps its last good place.
    EXPECT_EQ(board->Frame1.Left(), 32700);
}

// ---- The stamp ------------------------------------------------------------

TEST_F(TextPanelTest, StampPrintsAtThePanelCornerPlus100AndClosesThePanel) {
    const QImage stamped = stampTyped("Hi");
    const QRect box = inkBox(stamped);
    ASSERT_FALSE(box.isEmpty());
    // Top-left of the text at (600, 600) twips = (40, 40) px; capitals start a
    // little below the top of the line.
    EXPECT_GE(box.left(), 40);
    // A few pixels of slack, because a letter's ink starts slightly right of the print position by
    // an amount that depends on the font.
    EXPECT_LE(box.left(), 43);
    EXPECT_GE(box.top(), 40);
    EXPECT_LE(box.top(), 50);
    // Bold 16-point capitals at 96 dpi: about 15 px high.
    EXPECT_GE(box.height(), 12);
    EXPECT_LE(box.height(), 19);
    EXPECT_TRUE(holdsColour(stamped, 0)) << "black before any swatch";
    EXPECT_FALSE(board->Frame1.Visible());
    EXPECT_TRUE(board->Text1.Text().isEmpty());

    // Hidden, the panel uncovers the text on screen.
    const QImage seen = shown();
    // The client area's origin in the coordinates of the whole board: the widget's position plus
    // the offset of its client area. Layer pixels must be moved by this before they are compared
    // with the screen.
    const QPoint client = board->pic.widget()->pos() + board->pic.clientOrigin();
    EXPECT_EQ(seen.copy(box.translated(client)), stamped.copy(box));

    // From a moved panel the text moves with it.
    board->pic.Cls();
    // Back to (500, 500), then two steps right and one down: (700, 600), which is (200, 100) twips
    // from the first stamp.
    showPanel();
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    QTest::keyClicks(textBox(), "Hi");
    stamp();
    // 200 / 15 = 13.33 and 100 / 15 = 6.67, so the letters are expected 13 pixels right and 7
    // down.
    const QPointF shift = pixelsOf({200, 100});
    EXPECT_EQ(inkBox(board->pic.layer()), box.translated(qRound(shift.x()), qRound(shift.y())))
        << "the same letters, whole pixels further";
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextPanelTest, OnlySpacesAreTrimmedFromBothEnds) {
    struct Case {
        const char* typed;
        const char* same;
    };
    // The middle case keeps its two inner spaces; just the outer ones go.
    const Case cases[] = {{"   Hi  ", "Hi"}, {"  a  b ", "a  b"}, {" x", "x"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        board->pic.Cls();
        const QImage trimmed = stampTyped(c.typed);
        board->pic.Cls();
        const QImage plain = stampTyped(c.same);
        // Whole layers are compared, so a leading space that was left in would show up as shifted
        // letters.
        EXPECT_EQ(trimmed, plain);
    }
    // A tab is kept: it is printed with the text, so the letters start further right.
    board->pic.Cls();
    const QRect plain = inkBox(stampTyped("Hi"));
    board->pic.Cls();
    showPanel();
    board->Text1.setText("\tHi");  // a tab reaches the box by pasting
    stamp();
    const QRect tabbed = inkBox(board->pic.layer());
    // Stronger than "further right": the tab must carry the text past the full width of the
    // untabbed word. The equal top below shows that it stays on the same line.
    EXPECT_GT(tabbed.left(), plain.right());
    EXPECT_EQ(tabbed.top(), plain.top());
}

TEST_F(TextPanelTest, EmptyOrSpacesOnlyDrawsNothingButStillFinishes) {
    // Both texts come down to nothing after trimming. The stamp must still empty the box, hide the
    // panel and put the font back.
    for (const char* text : {"", "     "}) {
        SCOPED_TRACE(std::string("\"") + text + "\"");
        EXPECT_EQ(stampTyped(text), blank);
        EXPECT_TRUE(board->Text1.Text().isEmpty());
        EXPECT_FALSE(board->Frame1.Visible());
        EXPECT_EQ(board->pic.FontSize(), 8);
        EXPECT_FALSE(board->pic.FontBold());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextPanelTest, TwoStampsAtTheSamePlaceOverlapAndBothStay) {
    const QImage first = stampTyped("Wo");
    board->pic.Cls();
    const QImage second = stampTyped("lf");
    board->pic.Cls();
    // No Cls between these two stamps: the second must land on top of the first.
    stampTyped("Wo");
    const QImage both = stampTyped("lf");
    int overlap = 0;
    for (int y = 0; y < both.height(); ++y)
        for (int x = 0; x < both.width(); ++x) {
            const bool a = (first.pixel(x, y) & 0xFFFFFF) != kWhite;
            const bool b = (second.pixel(x, y) & 0xFFFFFF) != kWhite;
            // The result must be the exact union of the two inks. A stamp that filled the
            // background behind its letters would wipe parts of the first word and fail here.
            ASSERT_EQ((both.pixel(x, y) & 0xFFFFFF) != kWhite, a || b) << x << "," << y;
            overlap += a && b;
        }
    // Keeps the test meaningful: had the two words not touched, the union would hold even for a
    // stamp that erases what lies beneath.
    EXPECT_GT(overlap, 0);
}

TEST_F(TextPanelTest, TheTextIsInThePenColour) {
    struct Case {
        forms::OLE_COLOR pen;
        forms::OLE_COLOR surface;
        QRgb seen;
    };
    // OLE_COLOR holds red in the lowest byte and QRgb holds it in the third, so pen 0x000000C0 is
    // seen as 0xC00000. Black and white read the same both ways.
    const Case cases[] = {
        {0x00000000, 0x00FFFFFF, 0x000000},  // black on white
        {0x00FFFFFF, 0x00000000, 0xFFFFFF},  // white, on a black surface to be seen
        {0x000000C0, 0x00FFFFFF, 0xC00000},  // dark red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pen);
        board->pic.setBackColor(c.surface);
        board->pic.setFillColor(c.pen);  // as a swatch sets it
        const QImage stamped = stampTyped("Hi");
        // The surface colour is the background here. Measured against white, the black surface of
        // the second case would itself count as ink.
        EXPECT_FALSE(inkBox(stamped, forms::toQColor(c.surface).rgb() & 0xFFFFFF).isEmpty());
        EXPECT_TRUE(holdsColour(stamped, c.seen));
        EXPECT_EQ(board->pic.ForeColor(), c.pen);
    }
}

TEST_F(TextPanelTest, EveryButtonStampsWhereverItPresses) {
    // (-1, -1) makes stamp() take the centre. The other points lie at or near the edges of the
    // pin.
    const struct {
        Qt::MouseButton button;
        QPoint at;
    } presses[] = {{Qt::LeftButton, {0, 0}},
                   {Qt::RightButton, {-1, -1}},
                   {Qt::MiddleButton, {-1, -1}},
                   {Qt::RightButton, {1, 12}},
                   {Qt::MiddleButton, {14, 1}}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.button);
        board->pic.Cls();
        showPanel();
        QTest::keyClicks(textBox(), "Hi");
        stamp(p.button, p.at);
        EXPECT_FALSE(inkBox(board->pic.layer()).isEmpty());
        EXPECT_TRUE(board->Text1.Text().isEmpty());
        EXPECT_FALSE(board->Frame1.Visible());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TextPanelTest, AfterAStampTheFontIsBackAndNothingElseCarriesTheText) {
    board->pic.setFillColor(0x0000C0C0);
    const QImage pic2Before = board->pic2.layer();
    showPanel();
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    QTest::keyClicks(textBox(), "Mark");
    stamp();
    EXPECT_EQ(board->pic.FontSize(), 8);
    EXPECT_FALSE(board->pic.FontBold());
    EXPECT_EQ(board->pic.ForeColor(), 0x0000C0C0u);
    // Two steps right and one down from 5 and 5. The stamp hides the panel but leaves the bars
    // where they were.
    EXPECT_EQ(board->vx.Value(), 7);
    EXPECT_EQ(board->vy.Value(), 6);
    EXPECT_EQ(board->pic2.layer(), pic2Before);
    // With pic hidden the board shows its magenta background where the text was.
    const QRect where = inkBox(board->pic.layer()).adjusted(-4, -4, 4, 4);
    ASSERT_FALSE(where.isEmpty());
    board->pic.setVisible(false);
    settle();
    const QPoint client = board->pic.widget()->pos() + board->pic.clientOrigin();
    // Equal to QRect() means that no pixel in the area differs from magenta, so the text lives in
    // pic's layer and nowhere on the board behind it.
    EXPECT_EQ(inkBox(shown().copy(where.translated(client)), kMagenta), QRect());
}

TEST_F(TextPanelTest, TheEraserClearsStampedText) {
    ASSERT_FALSE(inkBox(stampTyped("Hi")).isEmpty());
    click(board->Image3);  // clears and hides the shown surface
    EXPECT_FALSE(board->pic.Visible());
    click(board->Image3);  // shows it blank
    EXPECT_TRUE(board->pic.Visible());
    EXPECT_EQ(board->pic.layer(), blank);
}

using TextPanelHighDpiTest = TextPanelTest;

// The alias gives this test a suite name of its own, so it can be selected by itself, while the
// fixture stays the same.
TEST_F(TextPanelHighDpiTest, TheStampFollowsTheLogicalDpi) {
    // 1440 twips per inch / 192 dpi = 7.5, which a float holds exactly, so the direct comparison
    // is sound. On any other screen the test is skipped, not failed.
    if (forms::screen().TwipsPerPixelY() != 7.5f)
        GTEST_SKIP() << "needs the 192-dpi screen: run the suite alone";
    const QRect box = inkBox(stampTyped("Hi"));
    // (600, 600) twips = (80, 80) px; 16 points are twice as many pixels as at 96 dpi.
    EXPECT_GE(box.left(), 80);
    EXPECT_LE(box.left(), 85);
    EXPECT_GE(box.top(), 80);
    EXPECT_LE(box.top(), 99);
    EXPECT_GE(box.height(), 25);
    EXPECT_LE(box.height(), 37);
}

// ---- The frame --------------------------------------------------------------

TEST_F(TextPanelTest, TheCaptionIsOneLeftToRightLineAndThePointerIsTheArrow) {
    showPanel();
    // Wider than designed, so a caption laid out right to left would stand elsewhere.
    board->Frame1.setWidth(9000);
    QWidget* frame = board->Frame1.widget();
    const QImage face = frame->grab().toImage();
    const QFontMetrics metrics = frame->fontMetrics();
    // The caption's letters: dark pixels above the icons; the border is grey.
    QRect letters;
    // Stops above the icons, so their dark pixels cannot be taken for letters.
    for (int y = 0; y < board->Image9.widget()->y(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (qGray(face.pixel(x, y)) < 80) letters |= QRect(x, y, 1, 1);
    ASSERT_FALSE(letters.isEmpty());
    // The 30 leading spaces stand at the left, the words after them, the
    // trailing spaces at the right.
    const int spaces = metrics.horizontalAdvance(QString(30, ' '));
    EXPECT_GE(letters.left(), spaces);
    // The upper limit, one and a half times the width of the leading spaces, leaves room for style
    // margins but not for centred or right-aligned text.
    EXPECT_LE(letters.left(), spaces * 3 / 2);
    EXPECT_LT(letters.right(), face.width() / 2);
    // The application-wide arrow wins over the frame's own no-drop pointer.
    EXPECT_EQ(board->Frame1.mousePointer(), forms::MousePointer::NoDrop);
    EXPECT_EQ(frame->cursor().shape(), Qt::ForbiddenCursor);
    // Must be an ASSERT: the next line dereferences the pointer, which Qt returns as null when no
    // override cursor is set.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
}

// ---- The runtime under the panel ------------------------------------------

TEST(ScrollBarTest, ChangeRunsInsideTheSetterOnlyWhenTheValueChanges) {
    Holder holder;
    forms::HScrollBar bar(&holder);
    bar.setMax(100);
    std::vector<std::int16_t> seen;
    // Reads the bar from inside the handler, which shows that the new value is already stored when
    // Change runs.
    bar.Change = [&] { seen.push_back(bar.Value()); };
    bar.setValue(5);
    EXPECT_EQ(seen, std::vector<std::int16_t>{5})
        << "ran before the setter returned, with the new value";
    bar.setValue(5);
    EXPECT_EQ(seen.size(), 1u) << "the same value raises nothing";
    bar.setValue(0);
    bar.setValue(100);
    // Both ends of the range are accepted, and the repeated 5 is missing from the list.
    EXPECT_EQ(seen, (std::vector<std::int16_t>{5, 0, 100}));
}

TEST(ScrollBarTest, AValueOutsideTheRangeIsRefused) {
    struct Case {
        std::int16_t min, max, value;
    };
    // The last case has min above max: a reversed range still accepts 50 and refuses 101.
    const Case cases[] = {
        {0, 100, -1}, {0, 100, 101}, {0, 100, 32767}, {0, 100, -32768}, {100, 0, 101}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " " << c.value);
        Holder holder;
        forms::VScrollBar bar(&holder);
        bar.setMax(c.max);
        bar.setMin(c.min);
        // Set before the handler is attached, so this change is not counted. 50 lies within all
        // the ranges above.
        bar.setValue(50);
        int changes = 0;
        bar.Change = [&] { ++changes; };
        try {
            bar.setValue(c.value);
            ADD_FAILURE() << "accepted";
        } catch (const forms::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 380);
            EXPECT_EQ(e.Description(), "Invalid property value");
        }
        // A refused value must leave the bar as it was and raise no Change.
        EXPECT_EQ(bar.Value(), 50);
        EXPECT_EQ(changes, 0);
    }
}

TEST(TextBoxTest, KeyDownGetsVirtualKeysAndShiftByReferenceBeforeTheBox) {
    Holder holder;
    forms::TextBox box(&holder);
    auto* edit = box.edit();
    struct Seen {
        std::int16_t code, shift;
        QString textBefore;
    };
    std::vector<Seen> seen;
    box.KeyDown = [&](std::int16_t& code, std::int16_t& shift) {
        seen.push_back({code, shift, box.Text()});
        // The arguments are references, so the handler can alter the key before the box sees it; a
        // code of 0 drops it. Letter codes equal their capital's ASCII value, hence 'X' for 88.
        if (code == 'X') code = 0;  // swallowed
    };
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_X);
    // With a modifier, keyClick first presses the modifier key itself, so the handler runs twice:
    // (16, 1) for Shift, then (66, 1) for B. In the shift argument Shift is 1, Ctrl 2 and Alt 4.
    QTest::keyClick(edit, Qt::Key_B, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    // The box handles each key only after the handler, and not the swallowed one.
    const std::vector<Seen> expected = {
        {65, 0, ""},   {88, 0, "a"},  {16, 1, "a"},  {66, 1, "a"},  {17, 2, "ab"},
        {37, 2, "ab"}, {16, 1, "ab"}, {39, 1, "ab"}, {18, 4, "ab"}, {40, 4, "ab"},
    };
    EXPECT_EQ(seen.size(), expected.size());
    // The size check above does not stop the test, so the loop is bounded by the shorter list and
    // the matching part is still compared.
    for (std::size_t i = 0; i < std::min(seen.size(), expected.size()); ++i) {
        EXPECT_EQ(seen[i].code, expected[i].code) << i;
        EXPECT_EQ(seen[i].shift, expected[i].shift) << i;
        EXPECT_EQ(seen[i].textBefore, expected[i].textBefore) << i;
    }
    EXPECT_EQ(box.Text(), "ab");
    EXPECT_EQ(edit->selectedText(), "a") << "Ctrl+Left went to the start, Shift+Right selected";
}

TEST(StringsTest, TrimRemovesSpacesOnly) {
    struct Case {
        const char* text;
        const char* left;
        const char* right;
    };
    // Tabs stop the trimming: in the last case the outer spaces go, but the spaces inside the tabs
    // stay.
    const Case cases[] = {
        {"", "", ""},
        {"   ", "", ""},
        {"  a b  ", "a b  ", "  a b"},
        {"\t a \t", "\t a \t", "\t a \t"},
        {" \ta\t ", "\ta\t ", " \ta\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(forms::LTrim(c.text), c.left);
        EXPECT_EQ(forms::RTrim(c.text), c.right);
        EXPECT_EQ(forms::Trim(c.text), forms::RTrim(forms::LTrim(c.text)));
    }
    // A no-break space is not a space here either. QString::trimmed would remove both it and the
    // tabs, so it cannot stand in for these functions.
    EXPECT_EQ(forms::Trim(QString::fromUtf8("\u00A0x\u00A0")), QString::fromUtf8("\u00A0x\u00A0"));
}

}  // namespace
