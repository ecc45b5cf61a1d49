// The real board opens a JPEG through its real dialog: a double-click on the
// landscape icon, the path typed into the dialog's name box, Return; the fit
// then shows on the drawing surface, and "Saved.bmp" stands beside the program.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "e2e/board_fixture.h"

using namespace e2e;

namespace {

bool near(QRgb c, QRgb wanted) {
    return std::abs(qRed(c) - qRed(wanted)) < 40 && std::abs(qGreen(c) - qGreen(wanted)) < 40 &&
           std::abs(qBlue(c) - qBlue(wanted)) < 40;
}

// Keeps a "Saved.bmp" that stood beside the program before the test, and
// removes the test's own.
class SavedCopyGuard {
public:
    explicit SavedCopyGuard(QString path) : path_(std::move(path)) {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly)) kept_ = file.readAll(), existed_ = true;
        QFile::remove(path_);
    }
    ~SavedCopyGuard() {
        QFile::remove(path_);
        if (!existed_) return;
        QFile file(path_);
        if (file.open(QIODevice::WriteOnly)) file.write(kept_);
    }
    const QString& path() const { return path_; }

private:
    QString path_;
    QByteArray kept_;
    bool existed_ = false;
};

using OpenImageE2E = BoardE2E;

TEST_F(OpenImageE2E, OpensAJpegTypedIntoTheDialogAndShowsTheFit) {
    const SavedCopyGuard saved(
        QDir(QFileInfo(BOARD_EXECUTABLE).absolutePath()).filePath("Saved.bmp"));
    QTemporaryDir dir;
    const QString path = dir.filePath("halves.jpg");
    QImage halves(1500, 1154, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    QPainter(&halves).fillRect(0, 0, 750, 1154, Qt::red);
    ASSERT_TRUE(halves.save(path, "JPG"));

    const QString before = xdotool({"getactivewindow"});
    moveTo(landscape());
    xdotool({"click", "--repeat", "2", "--delay", "60", "1"});
    ASSERT_TRUE(waitUntil([&] { return xdotool({"getactivewindow"}) != before; }, 10000))
        << "no dialog came up";
    typeText(path);
    pressKey("Return");

    const QRect c = client();
    // pic2 is the board's outer size: the fit is its width less 240 twips
    // (the client's width is near enough), its left half red; pic shows it
    // from its top left, inside a 2-pixel border.
    const int fitWidth = (c.width() * 15 - 240) / 15;
    const QPoint red = c.topLeft() + QPoint(2 + fitWidth / 4, 2 + 40);
    const QPoint blue = c.topLeft() + QPoint(2 + fitWidth * 3 / 4, 2 + 40);
    EXPECT_TRUE(waitUntil([&] { return near(x.pixel(red), qRgb(255, 0, 0)); }, 10000))
        << std::hex << x.pixel(red);
    EXPECT_TRUE(near(x.pixel(blue), qRgb(0, 0, 255))) << std::hex << x.pixel(blue);

    const QImage copy(saved.path());
    ASSERT_FALSE(copy.isNull()) << "no Saved.bmp beside the program";
    EXPECT_TRUE(near(copy.pixel(fitWidth / 4, 40), qRgb(255, 0, 0)));
    EXPECT_TRUE(near(copy.pixel(fitWidth * 3 / 4, 40), qRgb(0, 0, 255)));
    EXPECT_TRUE(boardProcess->running());
}

}  // namespace
