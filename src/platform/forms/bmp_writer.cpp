#include "platform/forms/bmp_writer.h"

#include <unistd.h>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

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

qint64 rowBytes(int width) {
    return (qint64{width} * 3 + 3) / 4 * 4;
}

qint64 fileBytes(QSize size) {
    return kHeaderBytes + rowBytes(size.width()) * size.height();
}

// BITMAPFILEHEADER: type, file size, two reserved words, offset of the
// pixels. BITMAPINFOHEADER: its size, width, height (positive: bottom-up),
// planes, bits a pixel, compression (BI_RGB), size of the pixels, pixels a
// metre across and down, colours used and important.
void writeHeaders(uchar* out, const QImage& rgb) {
    const auto imageBytes = static_cast<quint32>(rowBytes(rgb.width()) * rgb.height());
    auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, out + at); };
    auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, out + at); };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, static_cast<quint32>(kHeaderBytes) + imageBytes);
    put32(6, 0);
    put32(10, static_cast<quint32>(kHeaderBytes));
    put32(14, 40);
    put32(18, static_cast<quint32>(rgb.width()));
    put32(22, static_cast<quint32>(rgb.height()));
    put16(26, 1);
    put16(28, 24);
    put32(30, 0);
    put32(34, imageBytes);
    put32(38, static_cast<quint32>(rgb.dotsPerMeterX()));
    put32(42, static_cast<quint32>(rgb.dotsPerMeterY()));
    put32(46, 0);
    put32(50, 0);
}

// Two pixels as the six bytes B G R B G R, first in the low bits.
quint64 pixelPair(const QRgb* p) {
    return (p[0] & 0xFFFFFFu) | quint64{p[1] & 0xFFFFFFu} << 24;
}

// Eight pixels at a time as three 64-bit words: GCC vectorises the plain
// four-bytes-in, three-out loop neither at -O2 nor, without SSSE3, at -O3.
void packPixels(const QRgb* in, int count, uchar* out) {
    int x = 0;
    for (; x + 8 <= count; x += 8, in += 8, out += 24) {
        const quint64 a = pixelPair(in), b = pixelPair(in + 2), c = pixelPair(in + 4),
                      d = pixelPair(in + 6);
        qToLittleEndian(a | b << 48, out);
        qToLittleEndian(b >> 16 | c << 32, out + 8);
        qToLittleEndian(c >> 32 | d << 16, out + 16);
    }
    for (; x < count; ++x, ++in, out += 3) {
        out[0] = static_cast<uchar>(qBlue(*in));
        out[1] = static_cast<uchar>(qGreen(*in));
        out[2] = static_cast<uchar>(qRed(*in));
    }
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen pixels at a time, one byte shuffle for each four: three times the
// speed of the words, about that of memcpy. The last pixels go word-wise.
[[gnu::target("ssse3")]] void packPixelsSsse3(const QRgb* in, int count, uchar* out) {
    const __m128i bgr = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int x = 0;
    for (; x + 16 <= count; x += 16, in += 16, out += 48) {
        const auto* from = reinterpret_cast<const __m128i*>(in);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(from), bgr);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(from + 1), bgr);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(from + 2), bgr);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(from + 3), bgr);
        auto* to = reinterpret_cast<__m128i*>(out);
        _mm_storeu_si128(to, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(to + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(to + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
    packPixels(in, count - x, out);
}
#endif

void packRow(const QRgb* in, int width, uchar* out) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    if (ssse3) return packPixelsSsse3(in, width, out);
#endif
    packPixels(in, width, out);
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

QString WriteBitmapFile(int fd, const QImage& pixels) {
    Q_ASSERT_X(!pixels.isNull(), "WriteBitmapFile", "a null image has no bitmap file");
    if (fileBytes(pixels.size()) > std::numeric_limits<quint32>::max())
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
