// The real board under an X server with a window manager: click-through on
// the magenta background, the opaque column, topmost placement.
#include <gtest/gtest.h>

#include "e2e/board_fixture.h"

#include <QProcess>
#include <memory>

using namespace e2e;

namespace {

using BoardWindowE2E = BoardE2E;

TEST_F(BoardWindowE2E, MagentaShowsWhatLiesBeneathAndTheColumnIsOpaque) {
    const QRect c = client();
    const QImage seen = x.grab(c);
    // The background: what lies beneath shows through, nowhere magenta.
    EXPECT_EQ(seen.pixel(40, 40) & 0xFFFFFF, kBeneath);
    EXPECT_EQ(seen.pixel(c.width() / 2, c.height() / 2) & 0xFFFFFF, kBeneath);
    // Every fourth pixel of every fourth row is enough to find an area left magenta.
    int magenta = 0;
    for (int y = 0; y < seen.height(); y += 4)
        for (int xx = 0; xx < seen.width(); xx += 4) magenta += (seen.pixel(xx, y) & 0xFFFFFF) == 0xFF00FF;
    EXPECT_EQ(magenta, 0);
    // The black swatch (third from the top) is opaque.
    EXPECT_EQ(x.pixel(swatch(4080)) & 0xFFFFFF, 0u);
}

TEST_F(BoardWindowE2E, AClickOnMagentaReachesTheWindowBeneath) {
    const QRect c = client();
    EXPECT_FALSE(under->wasClicked());
    // wasClicked reads the events the X server sent to `under`, so this shows real delivery, not
    // just a see-through look.
    clickAt(c.topLeft() + QPoint(300, 200));
    EXPECT_TRUE(waitUntil([&] { return under->wasClicked(); }, 2000));
}

TEST_F(BoardWindowE2E, AClickOnAnIconReachesTheBoard) {
    clickAt(landscape());  // nothing on one click
    // The pause gives a click that fell through time to arrive; without it the check below could
    // pass too early.
    QThread::msleep(200);
    EXPECT_FALSE(under->wasClicked());
    EXPECT_TRUE(boardProcess->running());
}

TEST_F(BoardWindowE2E, AWindowRaisedLaterStaysBeneath) {
    const QRect c = client();
    // Reaches 20 px past the board's client area on each side, so it would hide the column if it
    // were stacked on top.
    SolidWindow later(x, c.adjusted(-20, -20, 20, 20), 0x0000C0, "raised later");
    later.raise();
    x.sync();
    // sync waits for the X server only; the window manager restacks in its own time.
    QThread::msleep(300);
    EXPECT_NE(x.pixel(camera()) & 0xFFFFFF, 0x0000C0u) << "the column stays above";
    EXPECT_EQ(x.pixel(c.topLeft() + QPoint(300, 200)) & 0xFFFFFF, 0x0000C0u)
        << "the background shows the window beneath";
}

TEST_F(BoardWindowE2E, ClosingTheBoardEndsTheProgram) {
    x.close(window);
    // running() collects the ended process and records its exit code, so it has to return false
    // before the code is read.
    EXPECT_TRUE(waitUntil([&] { return !boardProcess->running(); }, 5000));
    EXPECT_EQ(boardProcess->exitCode(), 0);
}

// Uses no fixture, so it runs even where there is no X display.
TEST(BoardStartE2E, WithoutADisplayItSaysSo) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    // A platform named here could let Qt start without an X server, and the program would then not
    // fail for want of a display.
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(BOARD_EXECUTABLE, {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("DISPLAY"));
}

}  // namespace
