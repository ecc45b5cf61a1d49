// Loading and saving pictures.
//
// LoadPicture: every format Qt reads (JPEG, BMP, GIF, PNG, ICO, ...) but MNG,
// ICNS and compressed SVG, whose readers allocate what the file declares; the
// format found from the content, not the name; the empty name gives the
// empty picture. A picture over kMaxPicturePixels, or one whose file ends
// before the picture does (JPEG, BMP), is refused, the large one from its
// header, before any memory is spent on its pixels.
//
// SavePicture: always a Windows bitmap, 24 bits a pixel, uncompressed,
// whatever the name ends in. The file is written beside the target and put in
// its place only when complete, so a failed write leaves what stood there.
#pragma once

#include <QImage>
#include <QString>

#include "platform/win32/picture.h"

namespace forms {

inline constexpr qint64 kMaxPicturePixels = 64 * 1024 * 1024;  // e.g. 8,192 x 8,192

// Raises File not found for a missing file, Path/File access error for one
// that cannot be opened, and Invalid picture for one that holds no readable
// picture.
win32::IPictureDisp LoadPicture(const QString& fileName = {});
// The pixels LoadPicture gives a picture, without making the picture; raises
// as LoadPicture does. With `longestSide`, a larger picture is decoded scaled
// down to it, keeping its proportions; with `knownFormat`, a file known to be of
// that format is read as such, without trying every reader on its content.
// Safe on any thread.
QImage DecodePicture(const QString& fileName, int longestSide = 0, const char* knownFormat = nullptr);

// Creates or replaces the file. Raises Invalid picture for the empty picture
// and Path/File access error, with the path and the reason, when the file
// cannot be written; a read-only file is not replaced.
void SavePicture(const win32::IPictureDisp& picture, const QString& fileName);

}  // namespace forms
