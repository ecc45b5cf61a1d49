#include "platform/forms/picture_file.h"

#include "platform/forms/bmp_writer.h"
#include "platform/forms/icon_mask.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <QImageReader>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/forms/runtime_error.h"

namespace forms {
namespace {

// A JPEG cut short decodes without an error, its missing rows grey: the
// stream must reach its end-of-image marker. Stray bytes between segments
// are passed over, as the decoder does.
bool jpegReachesEnd(const uchar* data, qint64 size) {
    auto isRestart = [](uchar m) { return m >= 0xD0 && m <= 0xD7; };
    qint64 i = 2;  // after the start-of-image marker
    while (i + 1 < size) {
        if (data[i] != 0xFF || data[i + 1] == 0xFF) {
            ++i;
            continue;
        }
        const uchar marker = data[i + 1];
        i += 2;
        if (marker == 0xD9) return true;
        if (marker == 0x00 || marker == 0x01 || isRestart(marker)) continue;
        if (i + 1 >= size) return false;
        i += (data[i] << 8) | data[i + 1];
        if (marker != 0xDA) continue;
        // Entropy-coded data runs to the next marker other than a stuffed byte or a restart.
        while (i + 1 < size) {
            const void* ff = std::memchr(data + i, 0xFF, static_cast<std::size_t>(size - i - 1));
            if (!ff) return false;
            i = static_cast<const uchar*>(ff) - data;
            if (data[i + 1] != 0x00 && !isRestart(data[i + 1])) break;
            i += 2;
        }
    }
    return false;
}

quint32 littleEndian(const uchar* p, int bytes) {
    quint32 value = 0;
    for (int k = bytes - 1; k >= 0; --k) value = (value << 8) | p[k];
    return value;
}

// An uncompressed bitmap cut short decodes too, its missing rows black: the
// file must hold every row its header declares.
bool bitmapHoldsAllRows(const uchar* data, qint64 size) {
    if (size < 26) return false;
    const quint32 offset = littleEndian(data + 10, 4);
    const quint32 headerSize = littleEndian(data + 14, 4);
    qint64 width = 0, height = 0, bits = 0, compression = 0;
    if (headerSize == 12) {
        width = littleEndian(data + 18, 2);
        height = littleEndian(data + 20, 2);
        bits = littleEndian(data + 24, 2);
    } else {
        if (size < 34) return false;
        width = static_cast<qint32>(littleEndian(data + 18, 4));
        height = static_cast<qint32>(littleEndian(data + 22, 4));
        bits = littleEndian(data + 28, 2);
        compression = littleEndian(data + 30, 4);
    }
    constexpr int kRgb = 0, kBitFields = 3;
    // Run-length data ends itself.
    if (compression != kRgb && compression != kBitFields) return true;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return size >= offset + stride * (height < 0 ? -height : height);
}

// Qt's TGA reader (uncompressed true colour only) goes on a byte at a time
// past the end of a file cut short: a few bytes that declare a large picture
// or colour map keep it busy for seconds or hours, so the bytes it reads are
// looked for before the decode. It passes twice over the ID field and the
// colour map, which it takes for (entries x the two bytes from the entry
// size on) bytes.
bool targaHoldsAllPixels(const uchar* data, qint64 size) {
    if (size < 18) return false;
    qint64 passed = data[0];
    if (data[1] == 1) passed += qint64{littleEndian(data + 5, 2)} * littleEndian(data + 7, 2);
    const qint64 pixels = qint64{littleEndian(data + 12, 2)} * littleEndian(data + 14, 2);
    return size >= 18 + 2 * passed + pixels * data[16] / 8;
}

// Whether the whole of the file's picture was there to decode.
bool complete(QFile& file, const QByteArray& format) {
    if (format != "jpeg" && format != "bmp" && format != "tga") return true;
    qint64 size = file.size();
    uchar* mapped = file.map(0, size);
    QByteArray bytes;
    if (!mapped) {
        file.seek(0);
        bytes = file.readAll();
        size = bytes.size();
    }
    const auto* data = mapped ? mapped : reinterpret_cast<const uchar*>(bytes.constData());
    const bool whole = format == "jpeg"  ? jpegReachesEnd(data, size)
                       : format == "bmp" ? bitmapHoldsAllRows(data, size)
                                         : targaHoldsAllPixels(data, size);
    if (mapped) file.unmap(mapped);
    return whole;
}

}  // namespace

QImage DecodePicture(const QString& fileName, int longestSide, const char* knownFormat) {
    if (!QFileInfo::exists(fileName))
        throw RuntimeError(ErrorNumber::FileNotFound, fileName.toStdString());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(ErrorNumber::PathFileAccess,
                           fileName.toStdString() + ": " + file.errorString().toStdString());
    auto invalid = [&](const QString& reason) {
        return RuntimeError(ErrorNumber::InvalidPicture,
                            fileName.toStdString() + ": " + reason.toStdString());
    };
    QImageReader reader(&file);
    if (knownFormat)
        reader.setFormat(knownFormat);  // only that format's reader is loaded
    else
        reader.setDecideFormatFromContent(true);
    // Covers pictures whose header gives no size, up to 8 bytes a pixel.
    reader.setAllocationLimit(static_cast<int>(kMaxPicturePixels * 8 / (1024 * 1024)));
    // These readers allocate what the file declares, past the allocation
    // limit: a few hundred bytes of MNG or ICNS ask for gigabytes, and
    // compressed SVG inflates a thousandfold.
    if (const QByteArray format = reader.format();
        format == "mng" || format == "icns" || format == "svgz")
        throw invalid(QString::fromLatin1(format.toUpper()) +
                      QStringLiteral(" pictures are not read"));
    const QSize declared = reader.size();
    if (declared.isValid() && qint64{declared.width()} * declared.height() > kMaxPicturePixels)
        throw invalid(QStringLiteral("%1 x %2 pixels is more than the %3 pixels a picture may have")
                          .arg(declared.width())
                          .arg(declared.height())
                          .arg(kMaxPicturePixels));
    const QByteArray format = reader.format();
    if (longestSide > 0 && declared.isValid() && std::max(declared.width(), declared.height()) > longestSide)
        reader.setScaledSize(declared.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    if (format == "tga" && !complete(file, format))
        throw invalid(QStringLiteral("the file ends before the picture does"));
    QImage image = reader.read();
    if (image.isNull()) throw invalid(reader.errorString());
    if (!complete(file, format))
        throw invalid(QStringLiteral("the file ends before the picture does"));
    if (format == "ico" && file.seek(0)) ApplyIconMask(file.readAll(), image);
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

win32::IPictureDisp LoadPicture(const QString& fileName) {
    if (fileName.isEmpty()) return std::make_shared<win32::Picture>();
    return win32::PictureFromImage(DecodePicture(fileName));
}

namespace {

// A new file beside the target, removed unless it took the target's place.
class FileBeside {
public:
    // `mode`: the target's permissions, or those of a new file.
    FileBeside(const QString& target, mode_t mode) {
        const QByteArray base = QFile::encodeName(target);
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            path_ = base + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
            fd_ = ::open(path_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) {
            failure_ = qt_error_string(errno);
            path_.clear();
        }
    }
    ~FileBeside() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.isEmpty() && !replaced_) ::unlink(path_.constData());
    }
    FileBeside(const FileBeside&) = delete;
    FileBeside& operator=(const FileBeside&) = delete;

    int fd() const { return fd_; }
    const QString& failure() const { return failure_; }
    bool setMode(mode_t mode) { return ::fchmod(fd_, mode) == 0 || fail(); }
    // Closes the file and renames it over the target in one step.
    bool replace(const QString& target) {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0) return fail();
        if (::rename(path_.constData(), QFile::encodeName(target).constData()) != 0) return fail();
        replaced_ = true;
        return true;
    }

private:
    bool fail() {
        failure_ = qt_error_string(errno);
        return false;
    }

    QByteArray path_;
    int fd_ = -1;
    bool replaced_ = false;
    QString failure_;
};

}  // namespace

void SavePicture(const win32::IPictureDisp& picture, const QString& fileName) {
    const QImage pixels = picture ? picture->image() : QImage();
    if (pixels.isNull()) throw RuntimeError(ErrorNumber::InvalidPicture, fileName.toStdString());
    auto failed = [&](const QString& reason) {
        return RuntimeError(ErrorNumber::PathFileAccess,
                            fileName.toStdString() + ": " + reason.toStdString());
    };
    if (fileName.isEmpty()) throw failed(QStringLiteral("no file name"));

    // A link is followed: the file it names is replaced.
    const QFileInfo info(fileName);
    const QString target = info.exists() ? info.canonicalFilePath() : fileName;
    mode_t mode = 0666;  // less the umask
    if (info.exists()) {
        if (!info.isFile()) throw failed(QStringLiteral("not a file"));
        // Opening it to append changes nothing and gives the system's reason.
        QFile existing(target);
        if (!existing.open(QIODevice::WriteOnly | QIODevice::Append))
            throw failed(existing.errorString());
        // Root may write any file: one that no one may write is read-only still.
        struct stat st {};
        if (::fstat(existing.handle(), &st) != 0) throw failed(qt_error_string(errno));
        if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
            throw failed(QStringLiteral("the file is read-only"));
        mode = st.st_mode & 07777;
    }

    // Written beside the target, which is replaced only when the file is
    // complete. No sync: the rename replaces the target whole, and a sync
    // would cost more than the write itself.
    FileBeside file(target, mode);
    if (file.fd() < 0) throw failed(file.failure());
    if (info.exists() && !file.setMode(mode)) throw failed(file.failure());
    if (const QString failure = WriteBitmapFile(file.fd(), pixels); !failure.isEmpty())
        throw failed(failure);
    if (!file.replace(target)) throw failed(file.failure());
}

}  // namespace forms
