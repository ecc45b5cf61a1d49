// Opening a picture and fitting it: the fit's arithmetic by table, the
// picture load (formats, damaged and oversized files), the HIMETRIC size,
// the stretched paint, and the open on the board through the real dialog.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "board/fit.h"
#include "board/messages.h"
#include "board/open_image.h"
#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"
#include "support/board_fixture.h"
#include "support/dialog_driver.h"

using testing_support::BoardTest;
using testing_support::DialogScript;

namespace {

// Opaque, because a Format_RGB32 image reads back with alpha 0xFF; without it the exact
// comparisons in the PaintPicture test would fail.
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb White = 0xFFFFFFFF;

// Left half red, right half blue.
QImage twoColours(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Blue);
    // The painter is a temporary and ends with this statement, so nothing is still painting on the
    // image when it is returned. An odd width rounds the red half down: one pixel wide gives 1 / 2
    // = 0 red columns, all blue.
    QPainter(&image).fillRect(0, 0, size.width() / 2, size.height(), Red);
    return image;
}

// Keeps the file in memory so that tests can cut it or patch its header before writeFile puts it
// on disk.
QByteArray encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The file is closed, and so flushed, when it goes out of scope at the return; the path can be
// loaded at once. A file already there under the name is replaced.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// A JPEG whose frame header declares another size; its data stays as it was.
QByteArray withDeclaredSize(QByteArray jpeg, int width, int height) {
    // Finds the baseline frame marker. Two marker bytes, two of length and one of precision come
    // before the height, so height is at 5 and 6 and width at 7 and 8, high byte first: 65,000 is
    // 0xFDE8, stored as FD E8. The input must be a baseline JPEG, since a progressive one carries
    // a different marker and the search would give -1.
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width);
    return jpeg;
}

// The 54-byte header of an uncompressed 24-bit bitmap, with no rows after it.
QByteArray bitmapHeader(qint32 width, qint32 height) {
    QByteArray header(54, '\0');
    // Writes the value low byte first, as bitmap headers store it: 100,000 is 0x000186A0 and
    // becomes A0 86 01 00.
    auto put = [&](int at, quint32 value, int bytes) {
        for (int k = 0; k < bytes; ++k) header[at + k] = static_cast<char>(value >> (8 * k));
    };
    header[0] = 'B';
    header[1] = 'M';
    // The file size and the offset of the rows are both 54, the 14-byte file header plus the
    // 40-byte info header, since no rows follow.
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<quint32>(width), 4);
    put(22, static_cast<quint32>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return header;
}

// Gives 0 when the load raises nothing, so a table can hold accepted and refused files alike.
// Another kind of exception is not caught and fails the test.
int errorNumberOf(const QString& path) {
    try {
        forms::LoadPicture(path);
    } catch (const forms::RuntimeError& e) {
        return e.Number();
    }
    return 0;
}

}  // namespace

// The fit on a target of 18,000 x 9,000 twips unless the row says otherwise.
struct FitCase {
    const char* name;
    // The picture's size in HIMETRIC, hundredths of a millimetre; the target and paint sizes below
    // are in twips.
    std::int32_t himetricWidth, himetricHeight;
    double targetWidth, targetHeight;
    std::int32_t widthFigure, heightFigure;
    // Decided by the figures: true only where the width figure is the greater, so equal figures
    // take the same branch as a tall picture.
    bool wider;
    std::int32_t paintWidth, paintHeight;
};

// Googletest finds this overload by the argument's type and prints the row's name in failure
// messages; otherwise it would dump the struct's bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class FitTable : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTable, FiguresBranchAndPaintSize) {
    const FitCase& c = GetParam();
    const board::Fit fit =
        board::FitPicture(c.himetricWidth, c.himetricHeight, c.targetWidth, c.targetHeight);
    EXPECT_EQ(fit.widthFigure, c.widthFigure);
    EXPECT_EQ(fit.heightFigure, c.heightFigure);
    // The ratio comes from the rounded figures, not from the HIMETRIC sides: for Landscape 2,368 /
    // 1,821 is about 1.30038, while 39,688 / 30,533 is about 1.29984.
    EXPECT_DOUBLE_EQ(fit.ratio, static_cast<double>(c.widthFigure) / c.heightFigure);
    EXPECT_EQ(fit.wider, c.wider);
    EXPECT_EQ(fit.paint.width, c.paintWidth);
    EXPECT_EQ(fit.paint.height, c.paintHeight);
}

// In these rows the leading side loses 240 twips and the other is worked out from the full target
// side, before the 240 comes off. Landscape: 18,000 - 240 = 17,760 wide and 18,000 x 1,821 / 2,368
// = 13,842 tall. Portrait: 9,000 x 947 / 1,263 = 6,748 wide and 9,000 - 240 = 8,760 tall. The
// painted shape is therefore not quite the picture's own.
INSTANTIATE_TEST_SUITE_P(
    Fit, FitTable,
    ::testing::Values(
        // 1,500 x 1,154 pixels at 96 dpi; painted taller than the target.
        FitCase{"Landscape", 39688, 30533, 18000, 9000, 2368, 1821, true, 17760, 13842},
        FitCase{"Portrait", 15875, 21167, 18000, 9000, 947, 1263, false, 6748, 8760},
        // Not painted square: the 240 comes off the height alone.
        FitCase{"Square", 26458, 26458, 18000, 9000, 1578, 1578, false, 9000, 8760},
        // The sides differ, their figures do not: fitted as a square.
        FitCase{"FiguresAfterRounding", 26460, 26455, 18000, 9000, 1578, 1578, false, 9000, 8760},
        // Ties go to the even neighbour: 9,000.5 and 8,760.5 down, 9,001.5 and 8,761.5 up.
        FitCase{"PaintTiesDown", 26458, 26458, 18000, 9000.5, 1578, 1578, false, 9000, 8760},
        FitCase{"PaintTiesUp", 26458, 26458, 18000, 9001.5, 1578, 1578, false, 9002, 8762},
        FitCase{"WideTiesToEven", 39688, 30533, 18000.5, 9000, 2368, 1821, true, 17760, 13842},
        // pic2 after a capture of a 2,560 x 1,440 screen: past 16 bits.
        FitCase{"WideOnScreenSized", 39688, 30533, 38460, 21660, 2368, 1821, true, 38220, 29576},
        FitCase{"TallOnScreenSized", 15875, 21167, 38460, 21660, 947, 1263, false, 16241, 21420},
        // Sides over 549,282 HIMETRIC (20,760 pixels) still give figures.
        FitCase{"VeryWidePicture", 635000, 26458, 38460, 21660, 37881, 1578, true, 38220, 1602}),
    [](const auto& info) { return std::string(info.param.name); });

// A size of 0 passes through Figure without an error; the failure comes when the two zero figures
// are divided. Error 11 is Visual Basic's "Division by zero".
TEST(FitTest, AnEmptyPictureFailsAtTheRatio) {
    EXPECT_EQ(board::Figure(0), 0);
    try {
        board::FitPicture(0, 0, 18000, 9000);
        FAIL() << "no error";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 11);
    }
}

// An inch is 2,540 HIMETRIC, so at 96 dpi 1,500 pixels are 1,500 x 2,540 / 96 = 39,687.5. The
// 36-pixel width is the value that tells the rounding rules apart: 952.5 goes to 953 away from
// zero but to 952 with ties to even, whereas 39,687.5 and 317.5 round up under both.
TEST(PictureSizeTest, HimetricFromPixelsAtTheLogicalDpi) {
    struct {
        QSize pixels;
        int width, height;
    } const cases[] = {
        {{1500, 1154}, 39688, 30533},  // 39,687.5 and 30,532.9
        {{36, 12}, 953, 318},          // 952.5 and 317.5: halves away from zero
        {{1, 1}, 26, 26},
    };
    for (const auto& c : cases) {
        const win32::IPictureDisp picture = win32::PictureFromImage(twoColours(c.pixels));
        EXPECT_EQ(picture->Width(), c.width) << c.pixels.width();
        EXPECT_EQ(picture->Height(), c.height) << c.pixels.height();
    }
    // The empty picture measures 0 by 0, the very input for which FitPicture raises error 11.
    EXPECT_EQ(forms::LoadPicture()->Width(), 0);
    EXPECT_EQ(forms::LoadPicture()->Height(), 0);
}

// Twice the dpi halves the size: 1,500 x 2,540 / 192 = 19,843.75. Nothing here sets the dpi, so
// these figures hold only in a process running at 192, and those of the test before only at 96.
// The suite's own name lets a test filter keep the two apart.
TEST(PictureSizeHighDpiTest, HimetricAt192Dpi) {
    const win32::IPictureDisp picture = win32::PictureFromImage(twoColours({1500, 1154}));
    EXPECT_EQ(picture->Width(), 19844);   // 19,843.75
    EXPECT_EQ(picture->Height(), 15266);  // 15,266.46
}

// Googletest builds a new fixture for each test, so the directory starts empty and goes with its
// files when the test ends.
class LoadPictureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QImage source = twoColours({40, 30});
};

TEST_F(LoadPictureTest, ReadsEachFormatFromItsContent) {
    // The names say nothing true about the content.
    const struct {
        const char* format;
        const char* name;
    } files[] = {
        {"JPG", "photo.bmp"}, {"BMP", "drawing.jpg"}, {"PNG", "picture"}, {"PPM", "x.txt"}};
    for (const auto& f : files) {
        const win32::IPictureDisp picture =
            forms::LoadPicture(writeFile(dir, f.name, encoded(source, f.format)));
        // The pointer is tested before the image is asked for, and a failure stops here because
        // the checks below dereference it.
        ASSERT_TRUE(picture && !picture->image().isNull()) << f.format;
        EXPECT_EQ(picture->image().size(), source.size()) << f.format;
        // Thresholds instead of exact colours, because JPEG is lossy. Columns 5 and 35 lie well
        // away from the colour edge at column 20, where compression smears most.
        EXPECT_GT(qRed(picture->image().pixel(5, 15)), 200) << f.format;
        EXPECT_GT(qBlue(picture->image().pixel(35, 15)), 200) << f.format;
    }
}

TEST_F(LoadPictureTest, TheEmptyNameGivesTheEmptyPicture) {
    const win32::IPictureDisp picture = forms::LoadPicture("");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->image().isNull());
    // An empty picture is a real object of type NONE, not a null pointer, so callers may ask for
    // its image and size.
    EXPECT_EQ(picture->Type(), win32::PICTYPE_NONE);
}

// Error 481 is "Invalid picture" and 53 "File not found". The cuts differ on purpose: two thirds
// of a JPEG, a JPEG lacking just its two-byte end marker, and a bitmap short by 100 bytes, less
// than one row of 40 pixels at three bytes or more each. A decoder that fills in the missing part
// must not let these through.
TEST_F(LoadPictureTest, RefusesFilesWithoutAWholeReadablePicture) {
    const QByteArray jpeg = encoded(source, "JPG");
    const QByteArray progressive = encoded(twoColours({400, 300}), "JPG", true);
    const QByteArray bmp = encoded(source, "BMP");
    const struct {
        const char* name;
        QByteArray bytes;
        int number;
    } cases[] = {
        {"text.jpg", "not a picture at all", 481},
        {"empty.bmp", {}, 481},
        {"cut.jpg", jpeg.left(jpeg.size() * 2 / 3), 481},
        {"cut-progressive.jpg", progressive.left(progressive.size() * 2 / 3), 481},
        {"no-end-marker.jpg", jpeg.chopped(2), 481},
        {"cut.bmp", bmp.left(bmp.size() - 100), 481},
        // Declared sizes past the bound: refused from the header alone.
        {"bomb.bmp", bitmapHeader(100000, 100000), 481},
        {"bomb.jpg", withDeclaredSize(jpeg, 65000, 65000), 481},
        {"just-over.jpg", withDeclaredSize(jpeg, 8200, 8200), 481},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumberOf(writeFile(dir, c.name, c.bytes)), c.number) << c.name;
    // A missing file keeps its own number, so it can be told from a damaged one.
    EXPECT_EQ(errorNumberOf(dir.filePath("missing.jpg")), 53);
}

TEST_F(LoadPictureTest, AcceptsWholePicturesWithTheirExtras) {
    const QByteArray progressive = encoded(twoColours({400, 300}), "JPG", true);
    // The end marker is present but no longer last in the file. Together with no-end-marker.jpg
    // this rules out a check that only looks at the final two bytes.
    const QByteArray trailing = encoded(source, "JPG") + QByteArray(100, '\x7F');
    // A negative height at offset 22, where bitmapHeader also puts it, means that the rows run
    // from the top down. A size check has to take its absolute value. The memcpy writes the number
    // in the machine's byte order, which must be little-endian to match the file.
    const QByteArray topDown = [&] {
        QByteArray bmp = encoded(source, "BMP");
        const qint32 height = -source.height();
        std::memcpy(bmp.data() + 22, &height, 4);
        return bmp;
    }();
    for (const auto& [name, bytes] : {std::pair{"progressive.jpg", progressive},
                                      std::pair{"trailing.jpg", trailing},
                                      std::pair{"top-down.bmp", topDown}})
        EXPECT_EQ(errorNumberOf(writeFile(dir, name, bytes)), 0) << name;
}

TEST_F(BoardTest, PaintPictureStretchesTheWholePictureIntoTheRectangle) {
    forms::PictureBox& box = board->pic2;
    const win32::IPictureDisp picture = win32::PictureFromImage(twoColours({10, 10}));
    struct {
        int scaleMode;
        float x, y, width, height;
        // The pixels the paint must cover. At 15 twips to the pixel, 1,500 and 750 give the corner
        // (100, 50), and 3,000 by 1,500 gives 200 by 100.
        QRect pixels;
    } const cases[] = {
        {forms::vbTwips, 1500, 750, 3000, 1500, QRect(100, 50, 200, 100)},
        {forms::vbPixels, 10, 20, 300, 40, QRect(10, 20, 300, 40)},
    };
    for (const auto& c : cases) {
        // Empties the box between rows, so that what the first row painted cannot satisfy or spoil
        // the checks of the second.
        box.setPicture(forms::LoadPicture());
        box.setScaleMode(c.scaleMode);
        box.PaintPicture(picture, c.x, c.y, c.width, c.height);
        const QImage layer = box.layer();
        const QRect& r = c.pixels;
        EXPECT_EQ(layer.pixel(r.left(), r.top()), Red);
        // QRect's right and bottom are the last pixels inside, so these checks reach the
        // rectangle's very edges, and one step further out must still be white. The quarter points
        // stay clear of the colour edge in the middle, where stretching may blend.
        EXPECT_EQ(layer.pixel(r.left() + r.width() / 4, r.bottom()), Red);
        EXPECT_EQ(layer.pixel(r.left() + r.width() * 3 / 4, r.top()), Blue);
        EXPECT_EQ(layer.pixel(r.right(), r.bottom()), Blue);
        for (const QPoint outside : {r.topLeft() - QPoint(1, 1), r.bottomRight() + QPoint(1, 1)})
            EXPECT_EQ(layer.pixel(outside), White);
    }
}

namespace {

// A file that is missing reads as empty, which lets a state taken before the first open be
// compared. It also means that the content alone cannot tell an empty file from none, so tests
// check for existence separately.
QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Loose bounds, since the colours have been through JPEG and a stretch by the time they are read.
bool isRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool isBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }
// Masks the alpha away, so it does not matter whether the image carries one.
bool isWhite(QRgb c) { return (c & 0xFFFFFF) == 0xFFFFFF; }

// What the open may change, to compare before and after.
struct BoardState {
    QImage pic, pic2, picturex;
    bool picVisible;
    QByteArray savedCopy;
    // Compares member by member, and QImage compares pixels, so a single changed dot in a layer
    // makes two states differ.
    bool operator==(const BoardState&) const = default;
};

}  // namespace

// Drives opens through the real dialog, with the saved copy going to a temporary folder and the
// reported problems collected in a list.
class OpenImageTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // Has to come before the first open, which writes Saved.bmp into whatever folder is set.
        board::SetSavedCopyFolder(programFolder.path());
        previousRecorder_ =
            board::SetProblemRecorder([this](const QString& text) { problems << text; });
    }
    void TearDown() override {
        // The recorder holds a pointer to this fixture and the folder is deleted with it, while
        // both settings outlive the test; they are put back before either goes.
        board::SetProblemRecorder(previousRecorder_);
        board::SetSavedCopyFolder({});
        BoardTest::TearDown();
    }

    // Double-clicks the landscape and runs `steps` in the dialog it shows.
    testing_support::DialogView openThrough(DialogScript::Steps steps) {
        // Made before the double-click so that it is in place when the dialog comes up.
        DialogScript script(std::move(steps));
        QTest::mouseDClick(board->Image6.widget(), Qt::LeftButton);
        settle();
        // EXPECT, not ASSERT, because the ASSERT macros return without a value and this function
        // has one to give.
        EXPECT_TRUE(script.ran()) << "no dialog came up";
        EXPECT_FALSE(script.leftOpen());
        return script.view();
    }
    testing_support::DialogView open(const QString& path) {
        return openThrough(testing_support::Choose(path));
    }
    // The format is chosen by the argument, not the name, so a .bmp name needs "BMP" passed as
    // well.
    QString picture(const QString& name, QSize size, const char* format = "JPG") {
        return writeFile(pictures, name, encoded(twoColours(size), format));
    }
    // Follows programFolder and not a folder that a test sets later.
    QString savedCopyPath() const { return QDir(programFolder.path()).filePath("Saved.bmp"); }
    BoardState state() const {
        return {board->pic.layer(), board->pic2.layer(),
                board->Picturex.Picture() ? board->Picturex.Picture()->image() : QImage(),
                board->pic.Visible(), contentOf(savedCopyPath())};
    }

    // pic2 holds a two-coloured picture of `size` fitted in twips at its top
    // left, white beyond it; pic shows pic2's layer from its top left.
    void expectFitted(QSize size) {
        // Serves only to turn the pixel size into HIMETRIC; its pixels are never looked at. The
        // expected fit comes from FitPicture itself, so this helper checks how the board uses the
        // fit, and FitTable checks the arithmetic.
        const win32::IPictureDisp source =
            win32::PictureFromImage(QImage(size, QImage::Format_RGB32));
        const board::Fit fit = board::FitPicture(source->Width(), source->Height(),
                                                 board->pic2.Width(), board->pic2.Height());
        // Twips to whole pixels, at 15 to the pixel: 17,760 gives 1,184, and 13,842 gives 922 with
        // the remainder dropped.
        const QSize paint(fit.paint.width / 15, fit.paint.height / 15);
        const QImage layer = board->pic2.layer();
        // The fit can be taller than the box, so the sampled row is the middle of the part that
        // lies inside the layer.
        const int y = std::min(paint.height(), layer.height()) / 2;
        EXPECT_TRUE(isRed(layer.pixel(2, y)));
        EXPECT_TRUE(isRed(layer.pixel(paint.width() / 4, y)));
        EXPECT_TRUE(isBlue(layer.pixel(paint.width() * 3 / 4, y)));
        EXPECT_TRUE(isBlue(layer.pixel(paint.width() - 3, y)));
        // White is checked only where the fit leaves a margin, and two pixels beyond it, so that
        // rounding at the edge does not count.
        if (paint.width() + 2 < layer.width()) {
            EXPECT_TRUE(isWhite(layer.pixel(paint.width() + 2, y)));
        }
        if (paint.height() + 2 < layer.height()) {
            EXPECT_TRUE(isWhite(layer.pixel(paint.width() / 4, paint.height() + 2)));
        }
        EXPECT_EQ(board->pic2.ScaleMode(), forms::vbPixels);
        // The background picture is the fit, and "Saved.bmp" holds it.
        EXPECT_EQ(board->pic2.Picture()->image().convertToFormat(QImage::Format_RGB32), layer);
        EXPECT_EQ(QImage(savedCopyPath()).convertToFormat(QImage::Format_RGB32), layer);

        EXPECT_TRUE(board->pic.Visible());
        const QImage shownOnPic = board->pic.layer();
        // The two layers may differ in size, so only the area they share is compared.
        const QRect both = shownOnPic.rect() & layer.rect();
        EXPECT_EQ(shownOnPic.copy(both), layer.copy(both));
        // On screen: pic's client area starts 2 pixels into the board's.
        EXPECT_TRUE(isRed(shown().pixel(2 + 10, 2 + 10)));
    }

    QTemporaryDir programFolder;
    QTemporaryDir pictures;
    QStringList problems;

private:
    board::ProblemRecorder previousRecorder_;
};

TEST_F(OpenImageTest, OpensAJpegFittedIntoPic2AndShowsItOnPic) {
    ASSERT_FALSE(board->pic.Visible());
    const testing_support::DialogView view = open(picture("landscape.jpg", {1500, 1154}));
    EXPECT_FALSE(view.save);
    EXPECT_EQ(view.filterNames, QStringList({"img files: ( *.jpg ) ", " img files:  ( *.bmp )"}));
    EXPECT_EQ(view.selectedFilter, 0);
    EXPECT_EQ(view.activePatterns, QStringList("*.jpg"));
    EXPECT_EQ(view.nameBox, "");
    expectFitted({1500, 1154});
    EXPECT_EQ(board->Picturex.Picture()->image().size(), QSize(1500, 1154));
    // Picturex sizes itself to the picture, border included, and keeps that
    // size for the empty picture.
    EXPECT_FLOAT_EQ(board->Picturex.Width(), (1500 + 4) * 15);
    board->Picturex.setPicture(forms::LoadPicture(""));
    EXPECT_FLOAT_EQ(board->Picturex.Width(), (1500 + 4) * 15);
    EXPECT_EQ(board->dlgOpen.Filter(), "img files: ( *.jpg ) |*.jpg| img files:  ( *.bmp )|*.bmp|");
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpenImageTest, CancelInTheFirstOrALaterDialogChangesNothing) {
    const BoardState atStart = state();
    openThrough(testing_support::Cancel());
    EXPECT_EQ(state(), atStart);
    EXPECT_FALSE(QFileInfo::exists(savedCopyPath()));
    EXPECT_EQ(board->dlgOpen.FileName(), "");

    open(picture("first.jpg", {300, 200}));
    // Makes pic differ from pic2, so a cancel that copied the fit to pic again would show up in
    // the state.
    board->pic.Circle(300, 300, 100, 0);  // a stroke on the fit
    const BoardState afterOpen = state();
    // The time of writing catches a copy rewritten with identical bytes, which the state
    // comparison cannot see.
    const QDateTime written = QFileInfo(savedCopyPath()).lastModified();
    openThrough(testing_support::Cancel());
    EXPECT_EQ(state(), afterOpen);
    EXPECT_EQ(QFileInfo(savedCopyPath()).lastModified(), written);
    EXPECT_EQ(board->dlgOpen.FileName(), "");
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(OpenImageTest, TheReadOnlyBoxShowsUntilTheFirstSave) {
    EXPECT_TRUE(openThrough(testing_support::Cancel()).readOnlyBox);
    EXPECT_TRUE(open(picture("a.jpg", {300, 200})).readOnlyBox);

    DialogScript save(testing_support::Choose(pictures.filePath("drawing.bmp")));
    QTest::mouseDClick(board->Image1.widget(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(save.ran());
    ASSERT_TRUE(QFileInfo::exists(pictures.filePath("drawing.bmp")));

    // Read after the save and before the next open, because the open dialog's starting filter is
    // expected to follow from what the save left here.
    const std::int16_t heldIndex = board->dlgOpen.FilterIndex();
    const testing_support::DialogView view = open(picture("b.jpg", {300, 200}));
    EXPECT_FALSE(view.readOnlyBox);
    // The index counts from 1 and the dialog's rows from 0, and the open dialog has two filters. A
    // held 0 or 1 selects row 0; 2 or anything higher selects row 1.
    EXPECT_EQ(view.selectedFilter, std::clamp<int>(heldIndex, 1, 2) - 1);
}

TEST_F(OpenImageTest, TwoOpensInARowFitAlike) {
    open(picture("wide.jpg", {1500, 1154}));
    expectFitted({1500, 1154});
    // pic2 is in pixels now; the second open fits in twips again.
    open(picture("tall.bmp", {600, 800}, "BMP"));
    expectFitted({600, 800});
    EXPECT_EQ(board->Picturex.Picture()->image().size(), QSize(600, 800));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(OpenImageTest, OpensTheSavedCopyAnEarlierOpenWrote) {
    open(picture("wide.jpg", {1500, 1154}));
    const QImage firstFit = board->pic2.layer();
    // The file being opened is also the one this open overwrites, so the picture must be fully
    // loaded before the new copy is written. Picturex still showing the first fit, and the file
    // holding the second, proves that order.
    open(savedCopyPath());
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(board->Picturex.Picture()->image().convertToFormat(QImage::Format_RGB32), firstFit);
    const QImage secondFit = board->pic2.layer();
    EXPECT_TRUE(isRed(secondFit.pixel(5, 5)));
    EXPECT_NE(secondFit, firstFit);  // the white margin of the first fit is fitted too
    EXPECT_EQ(QImage(savedCopyPath()).convertToFormat(QImage::Format_RGB32), secondFit);
}

TEST_F(OpenImageTest, AfterAScreenSizedCaptureWideAndTallPicturesOpen) {
    // What a capture of a 2,560 x 1,440 screen leaves in pic2.
    QImage screenshot(2560, 1440, QImage::Format_RGB32);
    // Green is neither of the test colours nor white, so any of the capture left around or under
    // the fit fails expectFitted.
    screenshot.fill(0x00A000);
    board->pic2.setPicture(win32::PictureFromImage(screenshot));
    // 2,560 pixels are 38,400 twips and the border adds to that, which takes the width past what a
    // signed 16-bit number holds.
    ASSERT_GT(board->pic2.Width(), 38400);
    for (const QSize size : {QSize(1500, 1154), QSize(600, 800)}) {
        open(picture(QStringLiteral("%1x%2.jpg").arg(size.width()).arg(size.height()), size));
        expectFitted(size);
        EXPECT_GT(board->pic2.Width(), 38400) << "pic2 keeps its size";
    }
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(OpenImageTest, AFileWithoutAReadablePictureChangesNothingAndSaysSo) {
    const QByteArray jpeg = encoded(twoColours({400, 300}), "JPG");
    const QString unreadable[] = {
        writeFile(pictures, "notes.jpg", "only some text"),
        writeFile(pictures, "bomb.bmp", bitmapHeader(100000, 100000)),
        writeFile(pictures, "huge.jpg", withDeclaredSize(jpeg, 65000, 65000)),
        writeFile(pictures, "cut.jpg", jpeg.left(jpeg.size() / 2)),
    };
    // Before any open: no copy is written.
    open(unreadable[0]);
    EXPECT_FALSE(QFileInfo::exists(savedCopyPath()));
    EXPECT_FALSE(board->pic.Visible());

    open(picture("good.jpg", {1500, 1154}));
    board->pic.Circle(300, 300, 100, 0);
    const BoardState before = state();
    // The failed open at the start has already recorded a problem; clearing it lets the loop
    // expect exactly one for each file.
    problems.clear();
    for (const QString& path : unreadable) {
        open(path);
        EXPECT_EQ(state(), before) << path.toStdString();
        // Stops the test here if the list is empty, since the next lines read its first entry.
        ASSERT_EQ(problems.size(), 1) << path.toStdString();
        EXPECT_TRUE(problems[0].contains(QDir::toNativeSeparators(path)))
            << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains("holds no readable picture")) << problems[0].toStdString();
        problems.clear();
    }
    // A file gone between the pick and the load.
    board::OpenPictureFile(*board, pictures.filePath("gone.jpg"));
    // OpenPictureFile is called directly because the dialog step is what this case leaves out; the
    // missing file must leave the board untouched just as a damaged one does.
    EXPECT_EQ(state(), before);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("gone.jpg"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpenImageTest, AProgramFolderThatCannotBeWrittenStillShowsTheFit) {
    const QString blocked = QDir(programFolder.path()).filePath("blocked");
    QDir().mkpath(QDir(blocked).filePath("Saved.bmp"));  // a folder where the file would go
    for (const QString& folder : {blocked, QDir(programFolder.path()).filePath("no/such/folder")}) {
        board::SetSavedCopyFolder(folder);
        // Hidden again for each folder, so that the visible pic afterwards is the work of this
        // open and not of the one before.
        board->pic.setVisible(false);
        open(picture("wide.jpg", {1500, 1154}));
        EXPECT_TRUE(board->pic.Visible()) << folder.toStdString();
        EXPECT_TRUE(isRed(board->pic.layer().pixel(5, 5))) << folder.toStdString();
        EXPECT_EQ(board->pic2.ScaleMode(), forms::vbPixels) << "the steps after the write run";
        // The blocking folder must still be a folder, and the missing path must not have been
        // created.
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath("Saved.bmp")).isDir() ||
                    !QFileInfo::exists(folder));
    }
    // A copy that cannot be written is passed over silently, unlike a picture that cannot be read,
    // which is reported.
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(OpenImageTest, TheEraserAfterwardsRemovesTheFitFromPicOnly) {
    open(picture("wide.jpg", {1500, 1154}));
    const QImage fit = board->pic2.layer();
    QTest::mouseClick(board->Image3.widget(), Qt::LeftButton);
    settle();
    // The open left pic visible, so this click hides it. Its layer can still be read while hidden,
    // and that is how the clearing is checked.
    EXPECT_FALSE(board->pic.Visible());
    const QImage cleared = board->pic.layer();
    EXPECT_TRUE(isWhite(cleared.pixel(5, 5)));
    EXPECT_EQ(cleared.pixelColor(cleared.width() / 2, cleared.height() / 2), QColor(Qt::white));
    EXPECT_EQ(board->pic2.layer(), fit);
}

TEST_F(OpenImageTest, RedrawPicPaintsNothingWhenAStepFails) {
    const QImage before = board->pic2.layer();
    try {
        // The empty picture measures 0 by 0, so the fit's ratio raises error 11. The unchanged
        // layer shows that this happens before anything is cleared or painted.
        board->RedrawPic(board->pic2, forms::LoadPicture(""));
        ADD_FAILURE() << "no error";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 11);
    }
    EXPECT_EQ(board->pic2.layer(), before);
}
