// The transparency mask of an icon file, for the icons whose colour bitmap
// has no alpha of its own (Qt reads those opaque and drops their AND mask).
#pragma once

#include <QByteArray>
#include <QImage>

namespace forms {

// Makes transparent the pixels that the first image's AND mask marks. Leaves
// `image` as it is when the file's first image is not a bitmap of the
// image's size or the file ends early.
void ApplyIconMask(const QByteArray& file, QImage& image);

}  // namespace forms
