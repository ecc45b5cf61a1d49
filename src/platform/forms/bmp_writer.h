// Writing a picture as a Windows bitmap file, the encoder behind SavePicture.
//
// Does: BITMAPFILEHEADER and BITMAPINFOHEADER, 24 bits a pixel, uncompressed,
// rows bottom-up and padded with zeros to four bytes, the picture's dots per
// metre; for an RGB32 image the same bytes as Qt's BMP writer. The pixels are
// packed in blocks of about a megabyte, each handed to write() whole (what
// is left again after a short write or a signal).
// Does not: palettes, alpha (dropped, as converting to RGB32 drops it),
// compression, other header versions; opening, syncing or renaming the file.
#pragma once

#include <QImage>
#include <QString>

namespace forms {

// Writes the bitmap file of `pixels` at the descriptor's offset. Returns the
// system's reason when a write fails, or why the picture cannot be a bitmap
// file; the empty string when the whole file was written.
QString WriteBitmapFile(int fd, const QImage& pixels);

}  // namespace forms
