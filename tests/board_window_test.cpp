// The board at start: designed settings, the load handler's layout, the
// relayout on resize, centring, the colour key, the unhandled-error stop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include "platform/forms/runtime_error.h"
#include "platform/forms/screen.h"
#include "platform/win32/color_key.h"
#include "platform/win32/window.h"
#include "support/board_fixture.h"
#include "window/mod_trans.h"

using testing_support::BoardTest;

namespace {

// Covers the five icons and swatches 0 to 4; swatches 5 to 9 are not part of the column.
void expectColumnAt(Form3& board, float left) {
    for (forms::ImageControl* icon :
         {&board.Image2, &board.Image6, &board.Image3, &board.Image1, &board.Image7})
        EXPECT_FLOAT_EQ(icon->Left(), left);
    for (std::int16_t i = 0; i <= 4; ++i) EXPECT_FLOAT_EQ(board.lon(i).Left(), left) << "lon(" << i << ")";
}

void expectLayout(Form3& board) {
    const float W = board.Width(), H = board.Height();
    // pic stops 1500 twips short of the form's width and does not go below zero: a form 1200 wide
    // gives max(0, -300) = 0, while the column still lands at 1200 - 1000 = 200.
    EXPECT_FLOAT_EQ(board.pic.Width(), std::max(0.f, W - 1500));
    EXPECT_FLOAT_EQ(board.pic.Height(), H);
    expectColumnAt(board, W - 1000);
}

}  // namespace

TEST_F(BoardTest, CaptionIsExactlyTheBoardsOwn) {
    EXPECT_EQ(board->Caption(), QString::fromUtf8("برنامج فورتاني  للشروحات"));
    // The caption holds one pair of adjacent spaces; finding it in the window title shows that the
    // two were not merged on the way to the widget.
    EXPECT_EQ(board->widget()->windowTitle().count("  "), 1);
}

TEST_F(BoardTest, LoadLeavesTheDesignedLayout) {
    const float W = board->Width(), H = board->Height();
    // The outer size is the designed client size with the frame.
    const QMargins frame = board->widget()->windowHandle()->frameMargins();
    // frameMargins is in pixels and the sizes are in twips, 15 to a pixel at 96 dpi, so a border
    // of one pixel on each side adds 30 twips to the width.
    EXPECT_FLOAT_EQ(W, 17145 + 15 * (frame.left() + frame.right()));
    EXPECT_FLOAT_EQ(H, 8595 + 15 * (frame.top() + frame.bottom()));
    EXPECT_FLOAT_EQ(board->pic.Left(), 0);
    EXPECT_FLOAT_EQ(board->pic.Top(), 0);
    expectLayout(*board);
    EXPECT_FLOAT_EQ(board->pic2.Width(), W);
    EXPECT_FLOAT_EQ(board->pic2.Height(), H);
    EXPECT_FLOAT_EQ(board->Picturex.Width(), W);
    EXPECT_FLOAT_EQ(board->Picturex.Height(), H);
    // Designed places stay.
    EXPECT_FLOAT_EQ(board->pic2.Left(), 120);
    EXPECT_FLOAT_EQ(board->pic2.Top(), 9240);
    EXPECT_FLOAT_EQ(board->Picturex.Left(), 360);
    const struct {
        forms::ImageControl* icon;
        float top;
    } tops[] = {{&board->Image2, 480}, {&board->Image6, 1080}, {&board->Image1, 1680},
                {&board->Image3, 2280}, {&board->Image7, 3000}};
    for (const auto& t : tops) EXPECT_FLOAT_EQ(t.icon->Top(), t.top);
    // Listed by index, not from top to bottom: swatch 2 at 4080 sits above swatch 1 at 4560.
    const float swatchTops[] = {3600, 4560, 4080, 5040, 5520};
    for (std::int16_t i = 0; i <= 4; ++i) EXPECT_FLOAT_EQ(board->lon(i).Top(), swatchTops[i]);
    // The other swatches stand in a row 600 twips apart, from 3360 for index 5 to 5760 for index
    // 9.
    for (std::int16_t i = 5; i <= 9; ++i)
        EXPECT_FLOAT_EQ(board->lon(i).Left(), 3360 + 600 * (i - 5)) << "lon(" << i << ") is not moved";
    for (forms::PictureBox* box : {&board->pic, &board->pic2, &board->Picturex})
        EXPECT_EQ(box->ScaleMode(), forms::vbTwips);
    EXPECT_FALSE(errors.size());
}

TEST_F(BoardTest, DesignedSettingsOfTheControls) {
    EXPECT_FALSE(board->pic.Visible());
    EXPECT_FALSE(board->pic2.Visible());
    EXPECT_FALSE(board->Picturex.Visible());
    EXPECT_FALSE(board->Frame1.Visible());
    EXPECT_FALSE(board->vx.Visible());
    EXPECT_FALSE(board->vy.Visible());
    EXPECT_EQ(board->pic.BackColor(), 0x00FFFFFFu);
    EXPECT_EQ(board->pic2.BackColor(), 0x00FFFFFFu);
    EXPECT_EQ(board->Picturex.BackColor(), forms::SystemWindow);
    EXPECT_EQ(board->pic.DrawWidth(), 5);
    EXPECT_EQ(board->pic2.DrawWidth(), 5);
    EXPECT_EQ(board->pic.FillColor(), 0u);
    EXPECT_FALSE(board->pic.AutoSize());
    EXPECT_TRUE(board->pic2.AutoSize());
    EXPECT_TRUE(board->Picturex.AutoSize());
    EXPECT_TRUE(board->pic.AutoRedraw() && board->pic2.AutoRedraw() && board->Picturex.AutoRedraw());
    // An OLE_COLOR holds red in its lowest byte and blue in its third, so 0x00FF0000 is blue and
    // 0x000000C0 dark red. Entries 5 to 9 repeat entries 4 to 0 in mirror order.
    const forms::OLE_COLOR colours[] = {0x00FFFFFF, 0x00FF0000, 0x00000000, 0x000000C0, 0x0000C0C0,
                                        0x0000C0C0, 0x000000C0, 0x00000000, 0x00FF0000, 0x00FFFFFF};
    for (std::int16_t i = 0; i < 10; ++i) {
        EXPECT_EQ(board->lon(i).BackColor(), colours[i]) << "lon(" << i << ")";
        EXPECT_EQ(board->lon(i).BorderStyle(), 1);
        EXPECT_TRUE(board->lon(i).Caption().isEmpty());
    }
    EXPECT_EQ(board->lon(5).container(), &board->pic2);
    EXPECT_EQ(board->Text1.container(), &board->Frame1);
    EXPECT_EQ(board->Frame1.container(), &board->pic);
    const QString caption = board->Frame1.Caption();
    // The padding is part of the caption: 30 spaces in front and 4 behind leave 21 characters for
    // the text itself.
    EXPECT_EQ(caption.size(), 55);
    EXPECT_TRUE(caption.startsWith(QString(30, ' ') + QString::fromUtf8("استخدم")));
    EXPECT_TRUE(caption.endsWith(QString::fromUtf8("للتحريك") + QString(4, ' ')));
    EXPECT_EQ(board->Frame1.mousePointer(), forms::MousePointer::NoDrop);
    EXPECT_EQ(board->vx.Max(), 100);
    EXPECT_EQ(board->vy.Max(), 100);
    EXPECT_EQ(board->vx.Value(), 0);
    for (forms::ImageControl* icon : {&board->Image2, &board->Image6, &board->Image1, &board->Image3,
                                      &board->Image7, &board->Image8, &board->Image9}) {
        EXPECT_TRUE(icon->Stretch());
        ASSERT_TRUE(icon->Picture());
        EXPECT_FALSE(icon->Picture()->image().isNull());
    }
    EXPECT_EQ(QImage(":/assets/landscape.jpg").size(), QSize(1500, 1154));
    EXPECT_TRUE(board->Image3.DragIcon());
    EXPECT_EQ(board->Command1.Caption(), "Command1");
    EXPECT_EQ(board->Command1.TabIndex(), 13);
    EXPECT_EQ(board->Text1.TabIndex(), 17);
    ASSERT_TRUE(board->Picture());
    EXPECT_EQ(board->Picture()->image().size(), QSize(1200, 800));
    // A pixel near the middle of the picture has the key colour, so the background is what the key
    // makes transparent.
    EXPECT_EQ(board->Picture()->image().pixel(599, 399), qRgb(255, 0, 255));
}

TEST_F(BoardTest, IconsKeepTheirTransparentBackground) {
    // 24-bit icons carry their transparency in a mask that Qt's reader drops.
    for (forms::ImageControl* pin : {&board->Image9}) {
        const QImage pixels = pin->Picture()->image();
        ASSERT_EQ(pixels.size(), QSize(24, 24));
        EXPECT_EQ(qAlpha(pixels.pixel(23, 0)), 0) << "the corner is transparent";
        int opaque = 0;
        // Counts the fully opaque pixels among the 576; an icon read as wholly transparent would
        // pass the corner check alone.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) opaque += qAlpha(pixels.pixel(x, y)) == 255;
        EXPECT_GT(opaque, 40) << "the pin itself is opaque";
    }
    EXPECT_EQ(qAlpha(board->Image3.DragIcon()->image().pixel(23, 0)), 0) << "the crayon's corner";
}

TEST_F(BoardTest, TheApplicationPointerIsTheArrow) {
    EXPECT_EQ(forms::screen().mousePointer(), forms::MousePointer::Arrow);
    ASSERT_TRUE(QApplication::overrideCursor());
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
}

TEST_F(BoardTest, BoardIsTopmostAndKeyed) {
    EXPECT_TRUE(board->widget()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(win32::GetWindowLongA(board->hWnd(), win32::GWL_EXSTYLE) & win32::WS_EX_LAYERED);
    const win32::ColorKeyState key = win32::ColorKeyOf(board->widget());
    EXPECT_TRUE(key.keyed);
    EXPECT_EQ(key.key & 0xFFFFFF, qRgb(255, 0, 255) & 0xFFFFFF);
}

TEST_F(BoardTest, OnlyTheColumnIsOpaqueAtStart) {
    settle();
    const QImage image = shown();
    QWidget* w = board->widget();
    const QPoint magenta(50, 50);
    EXPECT_EQ(image.pixel(magenta) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_FALSE(win32::ColorKeyOpaqueAt(w, magenta));
    const QPoint camera = board->Image2.widget()->geometry().center();
    EXPECT_TRUE(win32::ColorKeyOpaqueAt(w, camera));
    const QPoint swatch = board->lon(2).widget()->geometry().center();
    // Swatch 2 is black, so its centre must read 0 in the image and still count as opaque: only
    // the key colour is left out.
    EXPECT_EQ(image.pixel(swatch) & 0xFFFFFF, 0u);
    EXPECT_TRUE(win32::ColorKeyOpaqueAt(w, swatch));
}

TEST_F(BoardTest, ResizesLayTheColumnOutAgain) {
    // Sizes are in twips, and each step starts from the layout the one before it left, so the last
    // one also shows that pic recovers from a width of 0.
    struct Step {
        const char* what;
        float width, height;
    } steps[] = {
        {"wider", 20000, 9000}, {"narrower", 9000, 6000}, {"taller", 9000, 12000},
        {"exactly the inset", 1500, 6000}, {"below the inset", 1200, 6000}, {"back", 17145, 8595},
    };
    // Taken before the loop: the handler changes neither pic's top nor pic2's width, so the same
    // values must hold after each step.
    const float picTop = board->pic.Top();
    const float pic2Width = board->pic2.Width();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The two setters resize one after the other, so the layout is checked only when both are
        // done.
        board->setWidth(s.width);
        board->setHeight(s.height);
        settle();
        EXPECT_FLOAT_EQ(board->Width(), s.width);
        EXPECT_FLOAT_EQ(board->Height(), s.height);
        expectLayout(*board);
        EXPECT_FLOAT_EQ(board->pic.Top(), picTop);
        EXPECT_FLOAT_EQ(board->pic2.Width(), pic2Width) << "the resize leaves pic2 alone";
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(BoardTest, MinimiseAndRestoreKeepTheLayout) {
    int resizes = 0;
    // Copied out first, because the wrapper must call the board's own handler; calling
    // board->Resize from inside it would run the wrapper again without end.
    auto handler = board->Resize;
    board->Resize = [&] {
        ++resizes;
        handler();
    };
    const float left = board->Image2.Left();
    board->widget()->showMinimized();
    settle();
    board->widget()->showNormal();
    settle();
    EXPECT_GE(resizes, 2) << "minimise and restore each run the handler";
    EXPECT_FLOAT_EQ(board->Image2.Left(), left);
    expectLayout(*board);
}

TEST_F(BoardTest, ColorKeyFailsWhenTheLayeredCallsCannotBeReached) {
    // This switch belongs to the win32 layer and not to one form, so it is set back below before
    // the test ends.
    win32::SetLayeredWindowFunctionsAvailable(false);
    Form3 other;
    // The failed step is skipped inside ApplyColorKey and comes back only as this false, with no
    // exception.
    EXPECT_FALSE(modTrans::ApplyColorKey(other, 0x00FF00FF));
    other.Show();  // the load handler drops the result; the board opens, opaque
    EXPECT_TRUE(other.widget()->isVisible());
    EXPECT_FALSE(win32::ColorKeyOf(other.widget()).keyed);
    win32::SetLayeredWindowFunctionsAvailable(true);
    EXPECT_TRUE(modTrans::ApplyColorKey(other, 0x00FF00FF));
    EXPECT_TRUE(win32::ColorKeyOf(other.widget()).keyed);
}

TEST_F(BoardTest, AnErrorInAHandlerGoesToTheStop) {
    board->Resize = [] { throw forms::RuntimeError(forms::ErrorNumber::InvalidPropertyValue); };
    board->setWidth(12000);
    // Setting the width runs the handler at once, so the error is there without settle(); the
    // check on the size guards errors[0] below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].number, 380);
    EXPECT_EQ(errors[0].description, "Invalid property value");
}

TEST_F(BoardTest, CentredOnTheScreen) {
    const float sw = forms::screen().Width(), sh = forms::screen().Height();
    EXPECT_NEAR(board->Left(), (sw - board->Width()) / 2, 15);
    EXPECT_NEAR(board->Top(), (sh - board->Height()) / 2, 15);
}

using BoardSmallScreenTest = BoardTest;

// The alias gives this test a suite name of its own on the same fixture. It holds only where the
// screen is narrower than the board, and the assertion stops it elsewhere.
TEST_F(BoardSmallScreenTest, OverhangsBothEdgesEqually) {
    ASSERT_LT(forms::screen().Width(), board->Width());
    const float left = board->Left(), top = board->Top();
    EXPECT_LT(left, 0);
    EXPECT_LT(top, 0);
    // The overhang on the far side, negative like left: a screen 12000 wide with a board of 17145
    // gives left -2572.5 and right 12000 - 14572.5 = -2572.5.
    const float right = forms::screen().Width() - (left + board->Width());
    const float bottom = forms::screen().Height() - (top + board->Height());
    EXPECT_NEAR(right, left, 15);
    EXPECT_NEAR(bottom, top, 15);
}

using BoardHighDpiTest = BoardTest;

TEST_F(BoardHighDpiTest, TwipsFollowTheLogicalDpi) {
    // 1440 twips to the inch over 192 dots to the inch gives 7.5, so the test needs a screen at
    // that density.
    EXPECT_FLOAT_EQ(forms::screen().TwipsPerPixelX(), 7.5f);
    EXPECT_EQ(board->widget()->width(), 2286) << "17145 twips at 7.5 twips per pixel";
    expectLayout(*board);
}
