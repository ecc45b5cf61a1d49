#include "platform/forms/bmp_writer.h"

#include <unistd.h>

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>

namespace forms {
namespace {

constexpr qint64 kHeaderBytes = 14 + 40;  // BITMAPFILEHEADER, BITMAPINFOHEADER
// Small enough to stay in the cache between packing and write().
constexpr qint64 kBlockBytes = 1 << 20;

qint64 rowBytes(int width) { return (qint64{width} * 3 + 3) / 4 * 4; }

void writeHeaders(uchar* out, const QImage& rgb) {
    const auto imageBytes = static_cast<quint32>(rowBytes(rgb.width()) * rgb.height());
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, out + at); };
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, out + at); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<quint32>(kHeaderBytes) + imageBytes);
    put32(6, 0);  // reserved
    put32(10, static_cast<quint32>(kHeaderBytes));
    put32(14, 40);
    put32(18, static_cast<quint32>(rgb.width()));
    put32(22, static_cast<quint32>(rgb.height()));  // positive: bottom-up
    put16(26, 1);   // planes
    put16(28, 24);  // bits a pixel
    put32(30, 0);   // BI_RGB
    put32(34, imageBytes);
    put32(38, static_cast<quint32>(rgb.dotsPerMeterX()));
    put32(42, static_cast<quint32>(rgb.dotsPerMeterY()));
    put32(46, 0);  // colours used
    put32(50, 0);  // colours important
}

// Two pixels as the six bytes B G R B G R, first in the low bits.
quint64 pixelPair(const QRgb* p) {
    return (p[0] & 0xFFFFFFu) | quint64{p[1] & 0xFFFFFFu} << 24;
}

// GCC does not vectorise the byte-by-byte form of this (four bytes in, three
// out): eight pixels go out as three 64-bit words instead, near memcpy speed.
void packRow(const QRgb* in, int width, uchar* out) {
    int x = 0;
    for (; x + 8 <= width; x += 8, in += 8, out += 24) {
        const quint64 a = pixelPair(in), b = pixelPair(in + 2), c = pixelPair(in + 4),
                      d = pixelPair(in + 6);
        qToLittleEndian(a | b << 48, out);
        qToLittleEndian(b >> 16 | c << 32, out + 8);
        qToLittleEndian(c >> 32 | d << 16, out + 16);
    }
    for (; x < width; ++x, ++in, out += 3) {
        out[0] = static_cast<uchar>(qBlue(*in));
        out[1] = static_cast<uchar>(qGreen(*in));
        out[2] = static_cast<uchar>(qRed(*in));
    }
}

QString writeAll(int fd, const uchar* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return qt_error_string(errno);
        if (n == 0) return QStringLiteral("the system wrote nothing");
        data += n;
        size -= n;
    }
    return {};
}

}  // namespace

qint64 BitmapFileSize(QSize size) {
    return kHeaderBytes + rowBytes(size.width()) * size.height();
}

QString WriteBitmapFile(int fd, const QImage& pixels) {
    Q_ASSERT_X(!pixels.isNull(), "WriteBitmapFile", "a null image has no bitmap file");
    if (BitmapFileSize(pixels.size()) > std::numeric_limits<quint32>::max())
        return QStringLiteral("%1 x %2 pixels is more than a bitmap file holds")
            .arg(pixels.width())
            .arg(pixels.height());
    const QImage rgb = pixels.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width(), height = rgb.height();
    const qint64 stride = rowBytes(width);
    const qint64 pixelBytes = qint64{width} * 3;
    const int rowsPerBlock = static_cast<int>(std::clamp<qint64>(kBlockBytes / stride, 1, height));
    const auto block = std::make_unique_for_overwrite<uchar[]>(
        static_cast<std::size_t>(kHeaderBytes + stride * rowsPerBlock));
    writeHeaders(block.get(), rgb);
    uchar* const rows = block.get() + kHeaderBytes;
    const uchar* start = block.get();  // the first block starts with the headers
    for (int written = 0; written < height;) {
        const int count = std::min(rowsPerBlock, height - written);
        // The file's rows go bottom-up; the picture's are read top-down, the
        // order they lie in memory, which the prefetcher follows.
        const int top = height - written - count;
        for (int k = 0; k < count; ++k) {
            uchar* row = rows + (count - 1 - k) * stride;
            packRow(reinterpret_cast<const QRgb*>(rgb.constScanLine(top + k)), width, row);
            std::memset(row + pixelBytes, 0, static_cast<std::size_t>(stride - pixelBytes));
        }
        const uchar* end = rows + count * stride;
        if (QString failure = writeAll(fd, start, end - start); !failure.isEmpty()) return failure;
        start = rows;
        written += count;
    }
    return {};
}

}  // namespace forms
