// Replays the inputs that once broke a fuzz target, kept in
// tests/data/fuzz/<target>/, through the function that target calls: a file
// may load or be refused with Invalid picture, and nothing else may happen.
// Also the formats refused for reading what their files declare.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include "../fuzz/icon_mask_image.h"
#include "platform/forms/icon_mask.h"
#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"

namespace {

QFileInfoList findingsOf(const char* target) {
    return QDir(QStringLiteral(BOARD_TEST_DATA "/fuzz/") + QLatin1String(target))
        .entryInfoList(QDir::Files);
}

QByteArray contentOf(const QFileInfo& file) {
    QFile f(file.filePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(FuzzRegressionTest, PicturesLoadOrAreRefusedAsInvalid) {
    for (const QFileInfo& file : findingsOf("load_picture")) {
        SCOPED_TRACE(file.fileName().toStdString());
        try {
            const win32::IPictureDisp picture = forms::LoadPicture(file.filePath());
            ASSERT_TRUE(picture);
            const QImage image = picture->image();
            EXPECT_LE(qint64{image.width()} * image.height(), forms::kMaxPicturePixels);
        } catch (const forms::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 481) << e.what();
        }
    }
}

TEST(FuzzRegressionTest, IconMasksLeaveTheImageItsSize) {
    const QFileInfoList findings = findingsOf("icon_mask");
    if (findings.isEmpty()) GTEST_SKIP() << "no icon file has broken the mask reader";
    for (const QFileInfo& file : findings) {
        SCOPED_TRACE(file.fileName().toStdString());
        const QByteArray bytes = contentOf(file);
        QImage image = fuzzing::ImageForIconFile(bytes);
        const QSize size = image.size();
        forms::ApplyIconMask(bytes, image);
        EXPECT_EQ(image.size(), size);
    }
}

// A few hundred bytes asked the MNG and ICNS readers for gigabytes, and a
// small compressed SVG stands in for one that inflates past any memory: all
// refused by format. 58 bytes of TGA declaring 15 million pixels, and 48
// declaring a colour map of 16 MB, kept its reader busy for seconds: refused
// for the missing bytes, before decoding.
TEST(FuzzRegressionTest, FilesThatDeclareMoreThanTheyHoldAreRefused) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"mng-row-of-gigabytes.mng", "MNG pictures are not read"},
        {"icns-entry-of-gigabytes.icns", "ICNS pictures are not read"},
        {"svgz-inflating-a-thousandfold.svgz", "SVGZ pictures are not read"},
        {"tga-pixels-past-the-end.tga", "the file ends before the picture does"},
        {"tga-colour-map-past-the-end.tga", "the file ends before the picture does"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path =
            QStringLiteral(BOARD_TEST_DATA "/fuzz/load_picture/") + QLatin1String(c.file);
        ASSERT_TRUE(QFile::exists(path));
        try {
            forms::LoadPicture(path);
            ADD_FAILURE() << "loaded";
        } catch (const forms::RuntimeError& e) {
            EXPECT_EQ(e.Number(), 481);
            EXPECT_THAT(e.Detail(), ::testing::HasSubstr(c.reason));
        }
    }
}

// The check on TGA files passes a whole one and refuses one cut short.
TEST(FuzzRegressionTest, ATargaLoadsWholeAndIsRefusedCutShort) {
    QTemporaryDir dir;
    const int width = 40, height = 30;
    QByteArray header(18, '\0');
    header[0] = 1;  // an ID field of one byte: two zero bytes first would read as WBMP
    header[2] = 2;  // uncompressed true colour
    header[12] = width;
    header[14] = height;
    header[16] = 24;
    header[17] = 0x20;  // top row first
    // One byte more: the reader passes over the ID field twice.
    const QByteArray pixels(3 * width * height + 1, '\x60');
    const QByteArray footer = QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
    auto load = [&](const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("picture.tga"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            ADD_FAILURE() << "cannot write " << path.toStdString();
        file.close();
        return forms::LoadPicture(path)->image();
    };

    EXPECT_EQ(load(header + 'T' + pixels + footer).size(), QSize(width, height));
    try {
        load(header + 'T' + pixels.left(pixels.size() / 2) + footer);
        ADD_FAILURE() << "a TGA cut short loaded";
    } catch (const forms::RuntimeError& e) {
        EXPECT_THAT(e.Detail(), ::testing::HasSubstr("the file ends before the picture does"));
    }
}
