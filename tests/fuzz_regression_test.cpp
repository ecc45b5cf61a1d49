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

#include "../fuzz/icon_mask_image.h"
#include "platform/forms/icon_mask.h"
#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"

namespace {

QFileInfoList findingsOf(const char* target) {
    return QDir(QStringLiteral(BOARD_TEST_DATA "/fuzz/") + QLatin1String(target)).entryInfoList(QDir::Files);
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
    for (const QFileInfo& file : findingsOf("icon_mask")) {
        SCOPED_TRACE(file.fileName().toStdString());
        const QByteArray bytes = contentOf(file);
        QImage image = fuzzing::ImageForIconFile(bytes);
        const QSize size = image.size();
        forms::ApplyIconMask(bytes, image);
        EXPECT_EQ(image.size(), size);
    }
}

// A few hundred bytes asked these readers for gigabytes; a small compressed
// SVG stands in for one that inflates past any memory. Refused by format,
// before the reader sees more than the file's start.
TEST(FuzzRegressionTest, FormatsWhoseReadersTrustTheFileAreRefused) {
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"mng-row-of-gigabytes.mng", "MNG pictures are not read"},
        {"icns-entry-of-gigabytes.icns", "ICNS pictures are not read"},
        {"svgz-inflating-a-thousandfold.svgz", "SVGZ pictures are not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = QStringLiteral(BOARD_TEST_DATA "/fuzz/load_picture/") + QLatin1String(c.file);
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
