#include "platform/forms/icon_mask.h"

#include <cstdint>

namespace forms {
namespace {

std::uint32_t le(const QByteArray& data, qsizetype at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(data[at + i]);
    return value;
}

}  // namespace

void ApplyIconMask(const QByteArray& file, QImage& image) {
    // ICONDIR (6 bytes), then ICONDIRENTRY records of 16 bytes.
    if (file.size() < 6 + 16 || le(file, 0, 2) != 0 || le(file, 2, 2) != 1 || le(file, 4, 2) == 0) return;
    const qsizetype offset = le(file, 6 + 12, 4);
    if (offset < 0 || offset > file.size() - 40 || le(file, offset, 4) != 40) return;  // PNG or other header
    const std::int64_t width = static_cast<std::int32_t>(le(file, offset + 4, 4));
    const std::int64_t doubled = static_cast<std::int32_t>(le(file, offset + 8, 4));
    const std::uint32_t bits = le(file, offset + 14, 2);
    const std::uint32_t compression = le(file, offset + 16, 4);
    std::uint32_t colours = le(file, offset + 32, 4);
    if (compression != 0 || width != image.width() || doubled != 2 * std::int64_t{image.height()}) return;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return;
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    if (bits > 8) colours = 0;
    const std::int64_t height = doubled / 2;
    const std::int64_t colourRow = (width * bits + 31) / 32 * 4;
    const std::int64_t maskRow = (width + 31) / 32 * 4;
    const std::int64_t mask = offset + 40 + 4 * std::int64_t{colours} + colourRow * height;
    if (mask + maskRow * height > file.size()) return;

    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        // Rows run bottom-up; the highest bit is the leftmost pixel; 1 is transparent.
        const char* row = file.constData() + mask + (height - 1 - y) * maskRow;
        auto* pixels = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < width; ++x)
            if (static_cast<std::uint8_t>(row[x / 8]) & (0x80 >> (x % 8))) pixels[x] = 0;
    }
    image = masked;
}

}  // namespace forms
