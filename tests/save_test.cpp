// Saving the drawing: the save command through the real file dialog, the
// bitmap it writes, a write that fails, and the common dialog's settings
// that the save leaves for later open dialogs.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "board/messages.h"
#include "platform/forms/common_dialog.h"
#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"
#include "support/board_fixture.h"
#include "support/dialog_driver.h"

using testing_support::BoardTest;
using testing_support::Cancel;
using testing_support::Choose;
using testing_support::DialogScript;
using testing_support::FileDialogDriver;

namespace {

// Descriptions and patterns alternate between the bars. The spaces around the descriptions belong
// to them, and the closing bar starts no further pair.
const QString kOpenFilter =
    QStringLiteral("img files: ( *.jpg ) |*.jpg| img files:  ( *.bmp )|*.bmp|");

// A file that is missing or cannot be read gives the same empty array as an empty file. A test
// that compares contents before and after has to check first that they are not empty.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// WriteOnly empties a file that is already there. The QFile closes as it goes out of scope, so the
// bytes are written out when the call returns. A failed assertion leaves just this helper, not the
// test that called it.
void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Hidden and system entries are listed as well, so that a leftover temporary file shows up
// whatever its name. The list is sorted by name, and tests compare it with lists in that order.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// The fields of a Windows bitmap file's headers that matter here.
struct BitmapHeader {
    QByteArray magic;
    quint32 fileSize = 0, dataOffset = 0, infoSize = 0;
    qint32 width = 0, height = 0;
    quint16 bitsPerPixel = 0;
    quint32 compression = 0;
};

// The file header takes 14 bytes and the info header 40, so anything under 54 cannot hold both.
// Such input gives the zeroed struct, whose empty magic fails the caller's first check.
BitmapHeader headerOf(const QByteArray& bytes) {
    BitmapHeader h;
    if (bytes.size() < 54) return h;
    // Copied with memcpy because offsets such as 2 and 10 are not aligned for a 32-bit read. The
    // bytes are taken in the machine's order, which has to be little-endian, like the format.
    auto u32 = [&](int at) {
        quint32 v;
        std::memcpy(&v, bytes.constData() + at, 4);
        return v;
    };
    h.magic = bytes.left(2);
    h.fileSize = u32(2);
    h.dataOffset = u32(10);
    h.infoSize = u32(14);
    h.width = static_cast<qint32>(u32(18));
    // The height is signed in the format: a negative one means rows stored from the top down.
    h.height = static_cast<qint32>(u32(22));
    // The field is 16 bits wide and the next field begins 2 bytes on, so the upper half of the
    // value read is masked off.
    h.bitsPerPixel = static_cast<quint16>(u32(28) & 0xFFFF);
    h.compression = u32(30);
    return h;
}

// A 24-bit, uncompressed, bottom-up bitmap of `size`, whole.
void expectPlainBitmap(const QByteArray& bytes, QSize size) {
    const BitmapHeader h = headerOf(bytes);
    EXPECT_EQ(h.magic, "BM");
    EXPECT_EQ(h.bitsPerPixel, 24);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.width, size.width());
    EXPECT_EQ(h.height, size.height()) << "positive: bottom-up rows";
    // Rows are filled up to a multiple of 4 bytes. A width of 37 gives 111 bytes, and (111 + 3) /
    // 4 * 4 = 112.
    const qint64 stride = (size.width() * 3 + 3) / 4 * 4;
    EXPECT_EQ(h.fileSize, static_cast<quint32>(bytes.size()));
    // The rows must end exactly at the end of the file, so a cut file fails here and so does one
    // with bytes to spare.
    EXPECT_EQ(bytes.size(), h.dataOffset + stride * size.height());
}

// A file's pixels, read as a bitmap whatever its name.
QImage bitmapPixels(const QString& path) {
    // The format is named because the tests also save bitmaps as shot.jpg and with no extension.
    // Converting to RGB32 lets the result be compared with pic's layer, since QImage treats images
    // of different formats as unequal.
    QImageReader reader(path, "bmp");
    return reader.read().convertToFormat(QImage::Format_RGB32);
}

// Compares all 32 bits, so the colour has to be given with full alpha, as qRgb does.
int pixelsOf(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
    return n;
}

// Root passes over permission bits: a folder it cannot write needs a
// read-only file system, a full disk a small one.
class TmpfsMount {
public:
    // Mounting needs rights the user may not have, so a failure is kept with its reason and not
    // thrown; callers ask mounted() and skip. errno is read straight after the call, before
    // anything else can change it.
    TmpfsMount(const QString& folder, const char* options) : folder_(folder.toStdString()) {
        QDir().mkpath(folder);
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    // MNT_DETACH takes the mount out of the tree even while something still uses it. The folder
    // beneath can then be removed with the rest of the temporary directory.
    ~TmpfsMount() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    // The object owns its mount, and a copy would unmount the same folder a second time.
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    // Files already on the mount stay readable, so an earlier drawing must be saved before this
    // call. The size given at mounting is not repeated here.
    bool remountReadOnly() {
        return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace

// The board with its problem messages recorded and a folder to save into.
class SaveDrawingTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The lambda holds this fixture's address, so the recorder must not stay set after the
        // test. The one it replaces is kept for TearDown to put back.
        previousRecorder_ =
            board::SetProblemRecorder([this](const QString& text) { problems << text; });
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        // Restored before the board's own teardown, so that nothing reported from there on reaches
        // this fixture's list.
        board::SetProblemRecorder(previousRecorder_);
        BoardTest::TearDown();
    }

public:
    // Double-clicks the floppy disk and lets `steps` work the dialog.
    testing_support::DialogView saveWith(DialogScript::Steps steps) {
        // The script must exist before the double-click. The dialog runs inside that click, and
        // control comes back here once it has closed, too late to start working it.
        DialogScript script(std::move(steps));
        QTest::mouseDClick(board->Image1.widget(), Qt::LeftButton);
        EXPECT_TRUE(script.ran()) << "no save dialog came up";
        EXPECT_FALSE(script.leftOpen());
        EXPECT_EQ(script.messages(), QStringList()) << "the dialog asked something";
        return script.view();
    }
    testing_support::DialogView saveAs(const QString& path) { return saveWith(Choose(path)); }

    // Dots in a few colours on pic's layer, around (x, y) twips.
    void drawDots(float x, float y) {
        // The dots stand 450 twips, or 30 pixels, apart with a radius of 4 pixels, so they do not
        // touch. Red is in the low byte of these colours: 0x0000FF draws red and 0xFF0000 blue.
        board->pic.setDrawWidth(3);
        const forms::OLE_COLOR colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
        for (int i = 0; i < 3; ++i) board->pic.Circle(x + 450 * i, y, 60, colors[i]);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QStringList problems;

private:
    board::ProblemRecorder previousRecorder_;
};

TEST_F(SaveDrawingTest, OffersOneBitmapTypeAnEmptyNameAndNoReadOnlyBox) {
    const testing_support::DialogView view = saveWith(Cancel());
    EXPECT_TRUE(view.save);
    EXPECT_EQ(view.filterNames, QStringList{"Bitmap Files (*.bmp)"});
    // selectedFilter counts from 0. The save asks for index 2, but there is a single pair, so that
    // pair is the one selected.
    EXPECT_EQ(view.selectedFilter, 0);
    EXPECT_EQ(view.activePatterns, QStringList{"*.bmp"});
    EXPECT_EQ(view.nameBox, "");
    EXPECT_FALSE(view.readOnlyBox);
}

TEST_F(SaveDrawingTest, CancelWritesNothingAndChangesNothingAlsoAfterASave) {
    board->pic.setVisible(true);
    drawDots(1500, 1500);
    // The picture is kept for comparison as well as the layer. A confirmed save turns the layer
    // into the picture, and a cancelled one must not.
    const win32::IPictureDisp before = board->pic.Picture();
    const QImage layer = board->pic.layer();
    saveWith(Cancel());
    EXPECT_EQ(entries(dir.path()), QStringList());
    EXPECT_EQ(board->pic.Picture(), before) << "the layer was not made the picture";
    EXPECT_EQ(board->pic.layer(), layer);
    EXPECT_EQ(board->dlgOpen.FileName(), "");

    saveAs(path("first.bmp"));
    const QByteArray first = contents(path("first.bmp"));
    // Dots added after the save are in the layer but not yet in the picture, so a cancelled save
    // that still replaced the picture would be noticed.
    drawDots(1500, 3000);
    const win32::IPictureDisp saved = board->pic.Picture();
    const testing_support::DialogView again = saveWith(Cancel());
    EXPECT_EQ(again.nameBox, "") << "the name box starts empty every time";
    EXPECT_EQ(entries(dir.path()), QStringList{"first.bmp"});
    EXPECT_EQ(contents(path("first.bmp")), first);
    EXPECT_EQ(board->pic.Picture(), saved);
    // A cancelled dialog leaves FileName as it was set, so finding it empty after a finished save
    // shows that the command clears it before the dialog opens.
    EXPECT_EQ(board->dlgOpen.FileName(), "");
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(SaveDrawingTest, ReplacesAnExistingFileWithoutAQuestion) {
    // What was there is not a bitmap, so the checks below can pass just if the content was really
    // replaced. That no question was asked is checked inside saveWith.
    write(path("old.bmp"), "not a picture at all");
    drawDots(1500, 1500);
    saveAs(path("old.bmp"));
    EXPECT_EQ(entries(dir.path()), QStringList{"old.bmp"});
    expectPlainBitmap(contents(path("old.bmp")), board->pic.layer().size());
    EXPECT_EQ(bitmapPixels(path("old.bmp")), board->pic.layer());
}

// The name is written exactly as typed, and always as a bitmap.
class SaveUnderName : public SaveDrawingTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveUnderName, WritesTheLayerWithItsDotsAsABitmapUnderThatName) {
    board->pic.setVisible(true);
    drawDots(1500, 1500);
    // Taken before the save, as the reference both for the file and for the claim that saving
    // leaves the surface looking the same.
    const QImage layer = board->pic.layer();
    ASSERT_GT(pixelsOf(layer, qRgb(255, 0, 0)), 0) << "the dots were drawn";

    const QString name = QString::fromUtf8(GetParam());
    saveAs(path(name));

    EXPECT_EQ(board->dlgOpen.FileName(), path(name));
    // The single entry must carry the typed name: drawing gets no .bmp added, and no temporary
    // file stays beside it.
    EXPECT_EQ(entries(dir.path()), QStringList{name});
    const QByteArray bytes = contents(path(name));
    expectPlainBitmap(bytes, layer.size());
    const QImage written = bitmapPixels(path(name));
    EXPECT_EQ(written, layer);
    EXPECT_EQ(pixelsOf(written, qRgb(255, 0, 0)), pixelsOf(layer, qRgb(255, 0, 0)));
    EXPECT_EQ(board->pic.Picture()->image().convertToFormat(QImage::Format_RGB32), layer)
        << "the layer became the picture";
    EXPECT_EQ(board->pic.layer(), layer) << "what the surface shows does not change";
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(errors.empty());
}

// A usual name, one without an extension, one with another format's extension, and one with a
// space and capitals.
INSTANTIATE_TEST_SUITE_P(Names, SaveUnderName,
                         ::testing::Values("drawing.bmp", "drawing", "shot.jpg", "two words.BMP"));

TEST_F(SaveDrawingTest, TwoSavesInARowTheSecondHoldingTheFirstAndWhatCameSince) {
    board->pic.setVisible(true);
    drawDots(1500, 1500);
    saveAs(path("one.bmp"));
    // These dots are 3000 twips, or 200 pixels, below the first ones, so they cannot paint over
    // them.
    drawDots(1500, 4500);
    saveAs(path("two.bmp"));

    const QImage one = bitmapPixels(path("one.bmp"));
    const QImage two = bitmapPixels(path("two.bmp"));
    EXPECT_EQ(two, board->pic.layer());
    ASSERT_EQ(one.size(), two.size());
    int firstDots = 0, differing = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            // Walks over what is not white in the first file, which is its dots, and wants the
            // same colour at the same place in the second. Pixels drawn since then are white in
            // the first file and are passed over here.
            if (one.pixel(x, y) != qRgb(255, 255, 255)) {
                ++firstDots;
                if (two.pixel(x, y) != one.pixel(x, y)) ++differing;
            }
        }
    EXPECT_GT(firstDots, 0);
    EXPECT_EQ(differing, 0) << "the second file lost dots of the first";
    EXPECT_NE(one, two) << "the second file misses what was drawn since";
}

TEST_F(SaveDrawingTest, SavesWhileTheSurfaceIsHidden) {
    ASSERT_FALSE(board->pic.Visible());
    // The surface is never shown in this test, so the dots and the saved file both come from the
    // layer and not from anything on screen.
    drawDots(1500, 1500);
    saveAs(path("hidden.bmp"));
    EXPECT_FALSE(board->pic.Visible());
    const QImage written = bitmapPixels(path("hidden.bmp"));
    EXPECT_EQ(written, board->pic.layer());
    EXPECT_GT(pixelsOf(written, qRgb(0, 255, 0)), 0);
}

TEST_F(SaveDrawingTest, ASingleClickDoesNothing) {
    // A shorter wait is given here because no dialog is expected.
    DialogScript script(Cancel(), std::chrono::seconds(1));
    QTest::mouseClick(board->Image1.widget(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(script.ran());
    // The save sets its filter on the control, so a filter still unset shows that the command
    // never began.
    EXPECT_EQ(board->dlgOpen.Filter(), "");
}

// A write that fails: the message names the path and the reason, the board
// keeps the drawing, and the file that stood there stays as it was.
struct FailedWrite {
    // One way for a write to fail. `prepare` runs inside the test, when the board and the folder
    // exist; it stores a mount in the fixture's pointer, so the mount lasts until TearDown even
    // when the case is skipped.
    const char* name;
    // Makes the target; returns it, or nothing with `skip` set.
    std::optional<QString> (*prepare)(SaveDrawingTest&, std::unique_ptr<TmpfsMount>&,
                                      std::string& skip);
    // Looked for anywhere in the message and without regard to case, since part of the wording
    // comes from the system.
    const char* reason;  // in the message
};

// GoogleTest finds this by the argument's type and prints the case by name in place of its raw
// bytes.
void PrintTo(const FailedWrite& c, std::ostream* os) {
    *os << c.name;
}

class SaveFails : public SaveDrawingTest, public ::testing::WithParamInterface<FailedWrite> {
public:
    // A good earlier bitmap at `target`, saved by the board.
    static void saveEarlier(SaveDrawingTest& t, const QString& target) {
        t.drawDots(1500, 1500);
        t.saveAs(target);
    }

protected:
    void TearDown() override {
        // The mount goes first, so that the temporary directory can be deleted afterwards. The
        // permissions are then given back to a locked folder, as its contents could not be removed
        // without them. In cases that have no such folder the call fails and changes nothing.
        mount.reset();
        QFile::setPermissions(path("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SaveDrawingTest::TearDown();
    }

    std::unique_ptr<TmpfsMount> mount;
};

namespace {

std::optional<QString> readOnlyFile(SaveDrawingTest& t, std::unique_ptr<TmpfsMount>&,
                                    std::string&) {
    const QString target = t.path("drawing.bmp");
    // Saved while the file can still be written; the permissions are taken away afterwards.
    SaveFails::saveEarlier(t, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

std::optional<QString> folderWithoutWritePermission(SaveDrawingTest& t,
                                                    std::unique_ptr<TmpfsMount>& mount,
                                                    std::string& skip) {
    const QString folder = t.path("locked");
    const QString target = folder + "/drawing.bmp";
    // For an ordinary user the permission bits are enough. The folder keeps its execute bit, so
    // the earlier file can still be reached and read, but no entry can be added or replaced.
    if (geteuid() != 0) {
        QDir().mkpath(folder);
        SaveFails::saveEarlier(t, target);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        return target;
    }
    // 16 MiB leaves room for the earlier drawing, so what fails later is the read-only state and
    // not the space.
    mount = std::make_unique<TmpfsMount>(folder, "size=16m");
    if (!mount->mounted()) {
        skip = "cannot mount a tmpfs: " + mount->error();
        return std::nullopt;
    }
    // Comes between the two mount calls because nothing can be written after the second.
    SaveFails::saveEarlier(t, target);
    if (!mount->remountReadOnly()) {
        skip = "cannot remount the tmpfs read-only";
        return std::nullopt;
    }
    return target;
}

std::optional<QString> fullDisk(SaveDrawingTest& t, std::unique_ptr<TmpfsMount>& mount,
                                std::string& skip) {
    const QString folder = t.path("small");
    // The limit needs a mount whoever runs the test, so without the right to mount this case is
    // skipped.
    mount = std::make_unique<TmpfsMount>(folder, "size=32k");
    if (!mount->mounted()) {
        skip = "cannot mount a tmpfs: " + mount->error();
        return std::nullopt;
    }
    // An earlier small bitmap: a drawing the board's size does not fit in 32 KiB.
    const QString target = folder + "/drawing.bmp";
    // A row takes 40 * 3 = 120 bytes and 30 rows 3600, which with 54 bytes of headers is 3654 and
    // fits. Qt writes this file, as the board could save just its full-size drawing.
    QImage earlier(40, 30, QImage::Format_RGB32);
    earlier.fill(Qt::darkCyan);
    earlier.save(target, "BMP");
    return target;
}

}  // namespace

TEST_P(SaveFails, TellsThePathAndReasonAndKeepsTheDrawingAndTheEarlierFile) {
    std::string skip;
    const std::optional<QString> target = GetParam().prepare(*this, mount, skip);
    if (!target) GTEST_SKIP() << skip;
    const QString folder = QFileInfo(*target).path();
    // The bytes and the folder's listing are taken after the preparation and before the failing
    // save. The bytes must not be empty, or a lost file would compare equal to them.
    const QByteArray earlier = contents(*target);
    const QStringList before = entries(folder);
    ASSERT_FALSE(earlier.isEmpty());
    // Saves made during the preparation may have reported something, and the count below is for
    // the failing save alone.
    problems.clear();

    // Adds dots the earlier file does not have, so a save that went through by mistake would
    // change its bytes.
    drawDots(1500, 4500);
    const QImage drawing = board->pic.layer();
    saveAs(*target);

    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains(*target)) << problems[0].toStdString();
    EXPECT_TRUE(problems[0].contains(GetParam().reason, Qt::CaseInsensitive))
        << problems[0].toStdString();
    EXPECT_TRUE(errors.empty()) << "the program would have ended";
    EXPECT_EQ(board->pic.layer(), drawing);
    // Unchanged bytes rule out a save that empties the target first and then fails to fill it.
    EXPECT_EQ(contents(*target), earlier);
    EXPECT_EQ(entries(folder), before) << "a temporary file was left";

    // The board goes on: a save elsewhere works.
    saveAs(path("elsewhere.bmp"));
    // The drawing taken before the failure must come out whole, which shows that the failed save
    // cost none of it.
    EXPECT_EQ(bitmapPixels(path("elsewhere.bmp")), drawing);
}

// The user is asked for when the cases are built, since the same obstacle gives root another
// reason than it gives others. The last argument names each test after its case, so these names
// must be unique and hold just letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFails,
    // Root may write any file, so the save itself refuses one no one may write.
    ::testing::Values(FailedWrite{"ReadOnlyFile", readOnlyFile,
                                  geteuid() == 0 ? "the file is read-only" : "permission denied"},
                      FailedWrite{"FolderWithoutWritePermission", folderWithoutWritePermission,
                                  geteuid() == 0 ? "read-only file system" : "permission denied"},
                      FailedWrite{"FullDisk", fullDisk, "no space left"}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog settings the save leaves on the control for the open command.
TEST_F(SaveDrawingTest, OpenDialogShowsItsReadOnlyBoxUntilTheFirstSave) {
    // Filter and name are set before each showing because a save changes both. Flags and index are
    // left alone on purpose: what the save does to those two is what the test looks at.
    auto open = [&] {
        board->dlgOpen.setFilter(kOpenFilter);
        board->dlgOpen.setFileName("");
        DialogScript script(Cancel());
        board->dlgOpen.ShowOpen();
        EXPECT_TRUE(script.ran());
        return script.view();
    };
    const testing_support::DialogView first = open();
    EXPECT_FALSE(first.save);
    EXPECT_TRUE(first.readOnlyBox);
    EXPECT_EQ(first.filterNames, (QStringList{"img files: ( *.jpg ) ", " img files:  ( *.bmp )"}));
    EXPECT_EQ(first.selectedFilter, 0);

    saveAs(path("a.bmp"));
    const testing_support::DialogView later = open();
    EXPECT_FALSE(later.readOnlyBox);
    // The whole value is compared, so the save must leave that one flag and no other.
    EXPECT_EQ(board->dlgOpen.Flags(), forms::cdlOFNHideReadOnly);
    // The save's index 2 was past its one pair: the pair in force was the first.
    EXPECT_EQ(board->dlgOpen.FilterIndex(), 1);
    // Index 1 counts from 1 and selectedFilter from 0, so the *.jpg pair is in force again, as it
    // was before the save.
    EXPECT_EQ(later.selectedFilter, 0);
}

TEST_F(SaveDrawingTest, ACancelledSaveLeavesItsIndexForTheOpenDialog) {
    saveWith(Cancel());
    // The index is brought into range when the dialog is confirmed. After a cancel the 2 stays,
    // although the save's filter has one pair.
    EXPECT_EQ(board->dlgOpen.FilterIndex(), 2);
    // This filter has two pairs, so the 2 left behind now points at the second one, which is 1
    // counted from 0.
    board->dlgOpen.setFilter(kOpenFilter);
    DialogScript script(Cancel());
    board->dlgOpen.ShowOpen();
    EXPECT_EQ(script.view().selectedFilter, 1) << "the bitmap pair of the open filter";
    EXPECT_EQ(script.view().activePatterns, QStringList{"*.bmp"});
    EXPECT_FALSE(script.view().readOnlyBox);
}

// The common dialog on its own.
class CommonDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    // GoogleTest builds a new fixture for each test, so the control starts with its own defaults
    // and carries nothing over.
    forms::CommonDialog dialog;
};

// One filter string with the descriptions it should list, and the patterns of its first pair,
// which is in force when the dialog opens.
struct FilterCase {
    const char* filter;
    QStringList names;
    QStringList firstPatterns;
};

void PrintTo(const FilterCase& c, std::ostream* os) {
    *os << '"' << c.filter << '"';
}

class CommonDialogFilter : public CommonDialogTest,
                           public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CommonDialogFilter, ListsEachPairByItsDescriptionAndFiltersByItsPattern) {
    // The index is never set, so the first pair is the one expected to be active.
    dialog.setFilter(QString::fromUtf8(GetParam().filter));
    DialogScript script(Cancel());
    dialog.ShowOpen();
    ASSERT_TRUE(script.ran());
    EXPECT_EQ(script.view().filterNames, GetParam().names);
    EXPECT_EQ(script.view().activePatterns, GetParam().firstPatterns);
}

// Between them the cases cover a single pair, a closing bar with spaces inside the descriptions,
// several patterns split by semicolons, and *.*, which has to reach Qt as * so that names without
// a dot match too.
INSTANTIATE_TEST_SUITE_P(
    Filters, CommonDialogFilter,
    ::testing::Values(FilterCase{"Bitmap Files (*.bmp)|*.bmp", {"Bitmap Files (*.bmp)"}, {"*.bmp"}},
                      FilterCase{"img files: ( *.jpg ) |*.jpg| img files:  ( *.bmp )|*.bmp|",
                                 {"img files: ( *.jpg ) ", " img files:  ( *.bmp )"},
                                 {"*.jpg"}},
                      FilterCase{"Pictures|*.jpg;*.bmp|Everything|*.*",
                                 {"Pictures", "Everything"},
                                 {"*.jpg", "*.bmp"}},
                      FilterCase{"Everything|*.*", {"Everything"}, {"*"}}));

// Two ways of counting meet here: `set` and `afterConfirm` are the control's index, from 1, while
// `pick` and `shown` are the dialog's, from 0.
struct IndexCase {
    std::int16_t set;
    int pick;  // the pair the user picks, from 0; -1 for none
    int shown;
    std::int16_t afterConfirm;
};

void PrintTo(const IndexCase& c, std::ostream* os) {
    *os << "index " << c.set << ", pick " << c.pick;
}

class CommonDialogIndex : public CommonDialogTest,
                          public ::testing::WithParamInterface<IndexCase> {};

TEST_P(CommonDialogIndex, SelectsThePairAndBecomesThePairInForceOnConfirm) {
    const IndexCase c = GetParam();
    dialog.setFilter("One|*.one|Two|*.two");
    // Cancelling comes first and must leave the index as set, even 0 or 9, which name no pair.
    // Confirming must then turn it into the number of the pair in force.
    for (bool confirm : {false, true}) {
        // Set again in each pass, so that neither starts from what the other left.
        dialog.setFilterIndex(c.set);
        DialogScript script([&](FileDialogDriver& d) {
            if (c.pick >= 0) d.selectFilter(c.pick);
            if (!confirm) return d.cancel();
            d.typeName(path("picked.two"));
            d.accept();
        });
        dialog.ShowSave();
        ASSERT_TRUE(script.ran());
        // The view holds what the dialog showed before the steps ran, which is why a pick does not
        // alter `shown`.
        EXPECT_EQ(script.view().selectedFilter, c.shown);
        EXPECT_EQ(dialog.FilterIndex(), confirm ? c.afterConfirm : c.set) << "confirm " << confirm;
    }
}

// Below the range the first pair is used and above it the last: 0 shows pair 0 and becomes 1, and
// 9 shows pair 1 and becomes 2. In {1, 1, 0, 2} the dialog opens on pair 0, the user picks pair 1,
// and confirming gives 2.
INSTANTIATE_TEST_SUITE_P(Indexes, CommonDialogIndex,
                         ::testing::Values(IndexCase{0, -1, 0, 1}, IndexCase{1, -1, 0, 1},
                                           IndexCase{2, -1, 1, 2}, IndexCase{9, -1, 1, 2},
                                           IndexCase{1, 1, 0, 2}, IndexCase{2, 0, 1, 1}));

TEST_F(CommonDialogTest, ThePickedTypeFiltersTheList) {
    dialog.setFilter("One|*.one|Two|*.two");
    DialogScript script([](FileDialogDriver& d) {
        d.selectFilter(1);
        // Read from the driver inside the steps, after the pick, as the script's view shows the
        // dialog as it opened.
        EXPECT_EQ(d.activePatterns(), QStringList{"*.two"});
        d.cancel();
    });
    dialog.ShowOpen();
    EXPECT_TRUE(script.ran());
}

TEST_F(CommonDialogTest, AsksBeforeReplacingOnlyWithTheOverwritePrompt) {
    write(path("there.bmp"), "earlier");
    for (std::int32_t flags : {0, forms::cdlOFNOverwritePrompt}) {
        dialog.setFlags(flags);
        // Emptied in each pass, or the name confirmed without the prompt would still be there in
        // the pass that refuses.
        dialog.setFileName("");
        DialogScript script(Choose(path("there.bmp")));
        dialog.ShowSave();
        ASSERT_TRUE(script.ran());
        const bool asked = !script.messages().isEmpty();
        EXPECT_EQ(asked, flags == forms::cdlOFNOverwritePrompt) << "flags " << flags;
        // The question was answered No: the dialog stayed open.
        EXPECT_EQ(dialog.FileName(), asked ? "" : path("there.bmp"));
    }
}

TEST_F(CommonDialogTest, CancelLeavesFileNameAndAChosenNameIsTheFullPath) {
    write(path("pick.jpg"), "x");
    dialog.setFilter("Pictures|*.jpg");
    // The name is set with its folder, but the box shows the last part alone. After the cancel the
    // control must still hold the full path.
    dialog.setFileName(path("pick.jpg"));
    DialogScript shown(Cancel());
    dialog.ShowOpen();
    EXPECT_EQ(shown.view().nameBox, "pick.jpg") << "a name set before shows in the box";
    EXPECT_EQ(dialog.FileName(), path("pick.jpg"));

    // This path need not exist: a cancelled dialog must hand it back exactly as it was set.
    dialog.setFileName("/somewhere/else.jpg");
    DialogScript cancelled(Cancel());
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName(), "/somewhere/else.jpg");

    DialogScript chosen(Choose(path("pick.jpg")));
    dialog.ShowOpen();
    EXPECT_EQ(dialog.FileName(), path("pick.jpg"));
}

TEST_F(CommonDialogTest, OpenTakesOnlyAnExistingFile) {
    dialog.setFileName("");
    DialogScript script(Choose(path("missing.jpg")));
    dialog.ShowOpen();
    EXPECT_EQ(script.messages().size(), 1) << "Qt says the file is not found";
    // Accepting a missing file does not close the dialog, so no name reaches the control and
    // FileName stays empty.
    EXPECT_TRUE(script.leftOpen());
    EXPECT_EQ(dialog.FileName(), "");
}

TEST_F(CommonDialogTest, TheReadOnlyBoxCarriesFlagOne) {
    write(path("pick.jpg"), "x");
    dialog.setFlags(forms::cdlOFNReadOnly);
    // The flag ticks the box at the start, the click clears it, and confirming carries the box's
    // state back into Flags. The result is 0, which shows that the flag goes both ways.
    DialogScript script([&](FileDialogDriver& d) {
        auto* box = d.dialog()->findChild<QCheckBox*>(QString::fromLatin1(forms::kReadOnlyBoxName));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text(), "Open as read-only");
        EXPECT_TRUE(box->isChecked());
        box->click();
        d.typeName(path("pick.jpg"));
        d.accept();
    });
    dialog.ShowOpen();
    EXPECT_TRUE(script.ran());
    EXPECT_EQ(dialog.Flags(), 0);
}

// The picture save on its own.
class SavePictureTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(SavePictureTest, WritesEveryPixelFormatAsA24BitBitmap) {
    // Each row's 111 bytes need one more to reach 112.
    QImage rgb(37, 11, QImage::Format_RGB32);  // a row of 111 bytes: padding
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) rgb.setPixel(x, y, qRgb(x * 6, y * 20, 255 - x));
    // Turning the image into a palette can change its colours. Each source is therefore compared
    // with its own pixels and not with the RGB image it came from.
    QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    for (const QImage& source : {rgb, indexed}) {
        // Both rounds write the same path, so the second also replaces a finished bitmap.
        const QString target = dir.filePath("picture.bmp");
        forms::SavePicture(win32::PictureFromImage(source), target);
        expectPlainBitmap(contents(target), source.size());
        EXPECT_EQ(bitmapPixels(target), source.convertToFormat(QImage::Format_RGB32));
    }
}

// Rows of 3 to 15 bytes need 0 to 3 bytes of padding; the wider ones cross
// the packing's 8- and 16-pixel steps with a few pixels left over.
TEST_F(SavePictureTest, PadsEachRowAndWritesTheBytesQtWritesForEverySize) {
    const QString target = dir.filePath("picture.bmp");
    // Widths 1 to 5 make rows of 3, 6, 9, 12 and 15 bytes, with 1, 2, 3, 0 and 1 bytes of padding.
    // 27 is 16 + 8 + 3 pixels, and 45 is 2 * 16 + 8 + 5.
    for (const int width : {1, 2, 3, 4, 5, 27, 45}) {
        for (const int height : {1, 3}) {
            for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32}) {
                SCOPED_TRACE(testing::Message()
                             << width << " x " << height << ", format " << format);
                // The colours change with both x and y, so swapped channels or rows in the wrong
                // order show up. The alpha varies too, and in ARGB32 it has to be dropped without
                // altering the colours.
                QImage source(width, height, format);
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        source.setPixel(x, y,
                                        qRgba(x * 5 + y, 200 - x * 3, y * 70 + 9, x * 40 % 256));
                // The header stores the density across and down separately, so unequal values
                // reveal a swap. It is set before `expected` is made, so that the image given to
                // Qt carries the same density.
                if (width == 3) source.setDotsPerMeterX(5906);  // 150 dpi across, 96 down
                const QImage expected = source.convertToFormat(QImage::Format_RGB32);
                forms::SavePicture(win32::PictureFromImage(source), target);

                const QByteArray bytes = contents(target);
                // For width 5 and height 3 this is 54 + 16 * 3 = 102 bytes.
                EXPECT_EQ(bytes.size(), 54 + (width * 3 + 3) / 4 * 4 * height);
                expectPlainBitmap(bytes, source.size());
                QBuffer qtBytes;
                qtBytes.open(QIODevice::WriteOnly);
                ASSERT_TRUE(QImageWriter(&qtBytes, "bmp").write(expected));
                // Compared as hex text so that a failure shows which bytes differ. The match
                // covers the headers and the padding, which a comparison of pixels would not see.
                EXPECT_EQ(bytes.toHex(' '), qtBytes.data().toHex(' '));
                EXPECT_EQ(bitmapPixels(target), expected);
                EXPECT_EQ(forms::LoadPicture(target)->image().convertToFormat(QImage::Format_RGB32),
                          expected);
            }
        }
    }
}

// A picture made by default holds no image. The save has to raise error 481 and leave the folder
// empty, so nothing may remain of a file begun before the refusal.
TEST_F(SavePictureTest, TheEmptyPictureIsInvalid) {
    try {
        forms::SavePicture(std::make_shared<win32::Picture>(), dir.filePath("empty.bmp"));
        FAIL() << "no error";
    } catch (const forms::RuntimeError& e) {
        EXPECT_EQ(e.Number(), 481);
    }
    EXPECT_EQ(entries(dir.path()), QStringList());
}

TEST_F(SavePictureTest, APathThatCannotBeWrittenIsAPathFileAccessError) {
    // A plain file stands where a case needs a folder, and a folder where another needs a file.
    write(dir.filePath("plain"), "a file");
    QDir(dir.path()).mkdir("folder");
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {dir.filePath("no/such/folder.bmp"), "No such file or directory"},
        {dir.filePath("plain/inside.bmp"), "Not a directory"},
        {dir.filePath("folder"), "not a file"},
        {QString(), ""},
    };
    // The picture itself is valid, which leaves the path as the one cause of an error.
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(Qt::white);
    for (const auto& c : cases) {
        try {
            forms::SavePicture(win32::PictureFromImage(pixels), c.path);
            // Unlike FAIL, this records the failure and goes on, so the remaining paths are still
            // tried.
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const forms::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 75);
            // The detail must name the path asked for and not the name of some temporary file used
            // on the way.
            EXPECT_NE(e.Detail().find(c.path.toStdString()), std::string::npos) << e.Detail();
            EXPECT_NE(e.Detail().find(c.reason), std::string::npos) << e.Detail();
        }
    }
    // The two obstacles are still there and nothing has been added, not even the missing folders
    // of the first path.
    EXPECT_EQ(entries(dir.path()), (QStringList{"folder", "plain"}));
    EXPECT_EQ(contents(dir.filePath("plain")), "a file");
}
