// Feeds each input as an icon file to ApplyIconMask, the runtime's own reader
// of an icon's AND mask, with an image of the size the file declares (see
// icon_mask_image.h). The target also checks that the image keeps its size.
#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <cstdlib>

#include "icon_mask_image.h"
#include "platform/forms/icon_mask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QImage image = fuzzing::ImageForIconFile(file);
    const QSize before = image.size();
    forms::ApplyIconMask(file, image);
    if (image.size() != before) std::abort();
    return 0;
}
