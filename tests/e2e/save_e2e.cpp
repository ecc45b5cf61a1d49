// The real board saves through its real dialog: the eraser shows the white
// surface, a drag leaves dots, a double-click on the floppy disk brings up the
// save dialog, and the path typed into its name box with Return writes what
// the surface shows as a bitmap file; Escape writes nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "e2e/x_session.h"

using namespace e2e;

namespace {

class SaveDrawingE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!x.ok()) GTEST_SKIP() << "no X display";
        ASSERT_TRUE(dir.isValid());
        boardProcess = std::make_unique<BoardProcess>();
        window = boardProcess->waitForWindow();
        ASSERT_NE(window, 0u) << "the board did not show";
        ASSERT_TRUE(waitUntil([&] { return !x.clientRect(window).isEmpty(); }));
        ASSERT_TRUE(waitUntil([&] { return (x.pixel(icon(1680)) & 0xFFFFFF) != 0; }));
    }

    // The icons' column stands 1000 twips (66.7 px) left of the outer right
    // edge; `top` in twips, each icon about 40 px high.
    QPoint icon(int top) const {
        const QRect c = x.clientRect(window);
        return QPoint(c.right() - 45, c.top() + top / 15 + 19);
    }
    // The drawing surface's client area: inside a 2-pixel border at the
    // board's client top left.
    QPoint surface(QPoint at) const { return x.clientRect(window).topLeft() + QPoint(2, 2) + at; }

    // Double-clicks the floppy disk; true when a dialog took the focus.
    bool openSaveDialog() {
        const QString before = xdotool({"getactivewindow"});
        moveTo(icon(1680));
        xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
        return waitUntil([&] { return xdotool({"getactivewindow"}) != before; }, 10000);
    }

    XSession x;
    QTemporaryDir dir;
    std::unique_ptr<BoardProcess> boardProcess;
    xcb_window_t window = 0;
};

TEST_F(SaveDrawingE2E, WritesWhatTheSurfaceShowsUnderTheTypedName) {
    clickAt(icon(2280));  // the eraser: the white surface
    ASSERT_TRUE(waitUntil([&] { return (x.pixel(surface({300, 200})) & 0xFFFFFF) == 0xFFFFFF; }));
    moveTo(surface({100, 100}));
    buttonDown();
    for (int step = 1; step <= 20; ++step) moveTo(surface({100 + 15 * step, 100 + 5 * step}));
    buttonUp();

    const QString path = dir.filePath("drawing.jpg");
    ASSERT_TRUE(openSaveDialog()) << "no dialog came up";
    typeText(path);
    pressKey("Return");
    ASSERT_TRUE(waitUntil([&] { return QImageReader(path, "bmp").canRead(); }, 10000))
        << "no bitmap written";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(bytes.at(28), 24) << "bits per pixel";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"drawing.jpg"});

    const QImage written = QImageReader(path, "bmp").read().convertToFormat(QImage::Format_RGB32);
    int dots = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int xx = 0; xx < written.width(); ++xx)
            dots += (written.pixel(xx, y) & 0xFFFFFF) == 0;
    EXPECT_GT(dots, 0) << "the dots are in the file";
    // Once the dialog has gone, the screen shows the surface as it was saved,
    // as far as the board's client area reaches (the surface is the board's
    // outer height, frame included).
    QThread::msleep(300);
    const QRect visible = QRect(surface({0, 0}), written.size()) & x.clientRect(window) &
                          QRect(QPoint(0, 0), x.screenSize());
    ASSERT_GT(visible.height(), 200);
    const QImage shown = x.grab(visible).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, written.copy(QRect(QPoint(0, 0), visible.size())));
    EXPECT_TRUE(boardProcess->running());
}

TEST_F(SaveDrawingE2E, EscapeInTheDialogWritesNothing) {
    const QString board = xdotool({"getactivewindow"});
    ASSERT_TRUE(openSaveDialog()) << "no dialog came up";
    pressKey("Escape");
    EXPECT_TRUE(waitUntil([&] { return xdotool({"getactivewindow"}) == board; }, 5000));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    EXPECT_TRUE(boardProcess->running());
}

}  // namespace
