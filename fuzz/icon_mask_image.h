// The image that the icon mask target, and the test that replays its
// findings, give ApplyIconMask with an icon file: blank, of the size that the
// file's first bitmap declares when that is at most 512 by 512, so that the
// parser gets past its size check; 16 by 16 otherwise.
#pragma once

#include <QByteArray>
#include <QImage>
#include <cstdint>

namespace fuzzing {

inline QImage ImageForIconFile(const QByteArray& file) {
    auto le32 = [&](qsizetype at) -> std::int64_t {
        if (at < 0 || at > file.size() - 4) return -1;
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
        return static_cast<std::int32_t>(value);
    };
    const std::int64_t offset = le32(6 + 12);  // the first directory entry's image
    const std::int64_t width = offset < 0 ? -1 : le32(offset + 4);
    const std::int64_t height = offset < 0 ? -1 : le32(offset + 8) / 2;
    const bool fits = width >= 0 && width <= 512 && height >= 0 && height <= 512;
    QImage image(fits ? int(width) : 16, fits ? int(height) : 16, QImage::Format_RGB32);
    image.fill(0xff808080);
    return image;
}

}  // namespace fuzzing
