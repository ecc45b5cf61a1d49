// Long sessions: many captures, opens, saves and pen moves leave no window-
// system handle, no file descriptor and no memory behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <unistd.h>

#include "board/messages.h"
#include "board/open_image.h"
#include "platform/forms/picture_file.h"
#include "platform/win32/device_context.h"
#include "platform/win32/display.h"
#include "platform/win32/handle_table.h"
#include "support/board_fixture.h"

namespace {

// AddressSanitizer holds freed memory back for a while, so the resident memory
// says nothing about leaks there (LeakSanitizer does); the handles and
// descriptors are counted all the same.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentMemoryTells = false;
#else
constexpr bool kResidentMemoryTells = true;
#endif

// Resident memory in MiB.
double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

// Open descriptors but the event descriptors of Qt's worker threads, which
// come and go with its thread pool.
int openDescriptors() {
    int n = 0;
    const QDir fds("/proc/self/fd");
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System))
        n += !QFileInfo(fds.filePath(fd)).symLinkTarget().contains("eventfd");
    return n;
}

class LongSessionTest : public testing_support::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        previousRecorder_ = board::SetProblemRecorder([this](const QString& text) { problems << text; });
    }
    void TearDown() override {
        board::SetProblemRecorder(previousRecorder_);
        BoardTest::TearDown();
    }
    void click(forms::ImageControl& icon) {
        QTest::mouseClick(icon.widget(), Qt::LeftButton, {}, icon.widget()->rect().center());
    }

    QStringList problems;

private:
    board::ProblemRecorder previousRecorder_;
};

TEST_F(LongSessionTest, AThousandCapturesLeaveTheHandlesAndTheMemoryWhereTheyWere) {
    QImage screenPixels(QGuiApplication::primaryScreen()->size(), QImage::Format_RGB32);
    screenPixels.fill(qRgb(10, 120, 200));
    win32::ScopedDisplay simulated(std::make_unique<win32::SimulatedDisplay>(screenPixels));
    click(board->Image2);  // the first capture makes what every later one reuses
    const std::size_t handles = win32::handles().alive();
    double warm = 0;
    for (int i = 1; i < 1000; ++i) {
        click(board->Image2);
        // Two clicks closer than the double-click interval would be a double click.
        QTest::qWait(0);
        if (i == 100) warm = residentMiB();
    }
    EXPECT_EQ(win32::handles().alive(), handles);
    // Each capture is two screen-sized pictures of 8 MiB; the memory must not follow their number.
    if (kResidentMemoryTells) {
        EXPECT_LT(residentMiB() - warm, 24.0);
    }
    board->pic.setPicture({});
    board->pic2.setPicture({});
    EXPECT_LT(win32::handles().alive(), handles);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LongSessionTest, TwoHundredOpensAndSavesLeaveNoHandleOrDescriptorBehind) {
    QTemporaryDir dir;
    board::SetSavedCopyFolder(dir.path());
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QPainter(&picture).fillRect(0, 0, 320, 480, Qt::yellow);
    const QString jpeg = dir.filePath("picture.jpg");
    ASSERT_TRUE(picture.save(jpeg, "JPG"));
    const QString drawing = dir.filePath("drawing.bmp");

    auto openAndSave = [&] {
        board::OpenPictureFile(*board, jpeg);
        board->pic.Circle(300, 300, 20, 0x000000C0);
        // The save command's steps after its dialog.
        board->pic.setPicture(board->pic.Image());
        forms::SavePicture(board->pic.Picture(), drawing);
    };
    // The first cycles start what every later one reuses (Qt's worker threads among them).
    for (int i = 0; i < 10; ++i) openAndSave();
    const std::size_t handles = win32::handles().alive();
    const int descriptors = openDescriptors();
    for (int i = 0; i < 200; ++i) openAndSave();
    EXPECT_EQ(win32::handles().alive(), handles);
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "no temporary file stays";
    board::SetSavedCopyFolder({});
}

TEST_F(LongSessionTest, AHundredThousandPenMovesLeaveTheMemoryWhereItWas) {
    click(board->Image3);  // shows the white surface
    QWidget* surface = board->pic.widget();
    auto moves = [&](int count) {
        for (int i = 0; i < count; ++i) {
            const QPoint at(20 + i % 600, 20 + (i / 600) % 400);
            QMouseEvent move(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(surface, &move);
            if (i % 500 == 0) QApplication::processEvents();  // the repaints
        }
        QApplication::processEvents();
    };
    moves(1000);
    const double after1000 = residentMiB();
    moves(99000);
    if (kResidentMemoryTells) {
        EXPECT_LT(residentMiB() - after1000, 1.0);
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
