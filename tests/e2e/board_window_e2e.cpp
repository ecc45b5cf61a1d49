// The real board under an X server with a window manager: click-through on
// the magenta background, the opaque column, topmost placement.
#include <gtest/gtest.h>

#include "e2e/x_session.h"

#include <QProcess>
#include <memory>

using namespace e2e;

namespace {

constexpr QRgb kGreen = 0x00A000;

class BoardWindowE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.ok()) GTEST_SKIP() << "no X display";
        under = std::make_unique<SolidWindow>(x, QRect(QPoint(0, 0), x.screenSize()), kGreen, "beneath");
        boardProcess = std::make_unique<BoardProcess>();
        window = boardProcess->waitForWindow();
        ASSERT_NE(window, 0u) << "the board did not show";
        ASSERT_TRUE(waitUntil([&] { return !clientRect().isEmpty(); }));
        // Wait until the board has painted its column.
        ASSERT_TRUE(waitUntil([&] { return (x.pixel(cameraCentre()) & 0xFFFFFF) != kGreen; }));
    }

    QRect clientRect() const { return x.clientRect(window); }
    // Icons stand 1000 twips (66.7 px at 96 dpi) from the right of the outer width.
    QPoint cameraCentre() const {
        const QRect c = clientRect();
        return QPoint(c.right() - 45, c.top() + 52);
    }

    XSession x;
    std::unique_ptr<SolidWindow> under;
    std::unique_ptr<BoardProcess> boardProcess;
    xcb_window_t window = 0;
};

TEST_F(BoardWindowE2E, MagentaShowsWhatLiesBeneathAndTheColumnIsOpaque) {
    const QRect c = clientRect();
    const QImage seen = x.grab(c);
    // The background: what lies beneath shows through, nowhere magenta.
    EXPECT_EQ(seen.pixel(40, 40) & 0xFFFFFF, kGreen);
    EXPECT_EQ(seen.pixel(c.width() / 2, c.height() / 2) & 0xFFFFFF, kGreen);
    int magenta = 0;
    for (int y = 0; y < seen.height(); y += 4)
        for (int xx = 0; xx < seen.width(); xx += 4) magenta += (seen.pixel(xx, y) & 0xFFFFFF) == 0xFF00FF;
    EXPECT_EQ(magenta, 0);
    // The black swatch (third from the top) is opaque.
    const QPoint black = QPoint(c.width() - 50, 4080 / 15 + 12);
    EXPECT_EQ(seen.pixel(black) & 0xFFFFFF, 0u);
}

TEST_F(BoardWindowE2E, AClickOnMagentaReachesTheWindowBeneath) {
    const QRect c = clientRect();
    EXPECT_FALSE(under->wasClicked());
    clickAt(c.topLeft() + QPoint(300, 200));
    EXPECT_TRUE(waitUntil([&] { return under->wasClicked(); }, 2000));
}

TEST_F(BoardWindowE2E, AClickOnAnIconReachesTheBoard) {
    clickAt(cameraCentre() + QPoint(0, 1080 / 15 - 480 / 15));  // the landscape icon: nothing on one click
    QThread::msleep(200);
    EXPECT_FALSE(under->wasClicked());
    EXPECT_TRUE(boardProcess->running());
}

TEST_F(BoardWindowE2E, AWindowRaisedLaterStaysBeneath) {
    const QRect c = clientRect();
    SolidWindow later(x, c.adjusted(-20, -20, 20, 20), 0x0000C0, "raised later");
    later.raise();
    x.sync();
    QThread::msleep(300);
    EXPECT_NE(x.pixel(cameraCentre()) & 0xFFFFFF, 0x0000C0u) << "the column stays above";
    EXPECT_EQ(x.pixel(c.topLeft() + QPoint(300, 200)) & 0xFFFFFF, 0x0000C0u)
        << "the background shows the window beneath";
}

TEST_F(BoardWindowE2E, ClosingTheBoardEndsTheProgram) {
    x.close(window);
    EXPECT_TRUE(waitUntil([&] { return !boardProcess->running(); }, 5000));
    EXPECT_EQ(boardProcess->exitCode(), 0);
}

TEST(BoardStartE2E, WithoutADisplayItSaysSo) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.start(BOARD_EXECUTABLE, {});
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("DISPLAY"));
}

}  // namespace
