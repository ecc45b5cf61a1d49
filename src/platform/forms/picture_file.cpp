#include "platform/forms/picture_file.h"

#include <QFileInfo>
#include <QImageReader>

#include "platform/forms/runtime_error.h"

namespace forms {

win32::IPictureDisp LoadPicture(const QString& fileName) {
    if (fileName.isEmpty()) return std::make_shared<win32::Picture>();
    if (!QFileInfo::exists(fileName))
        throw RuntimeError(ErrorNumber::FileNotFound, fileName.toStdString());
    QImageReader reader(fileName);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        throw RuntimeError(ErrorNumber::InvalidPicture,
                           fileName.toStdString() + ": " + reader.errorString().toStdString());
    return win32::PictureFromImage(image.convertToFormat(
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32));
}

}  // namespace forms
