/*
 * Converts OLE_COLOR values to Qt colours and back; system colours are looked up in the
 * application palette on each call, and the way back yields plain RGB.
 */
#include "platform/forms/color.h"

#include <QApplication>
#include <QPalette>

namespace forms {

QColor toQColor(OLE_COLOR color) {
    if (color & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (color & 0xFF) {
            case 0x05: return palette.color(QPalette::Base);
            case 0x08: return palette.color(QPalette::Text);
            case 0x0F: return palette.color(QPalette::Button);
            case 0x12: return palette.color(QPalette::ButtonText);
            default: return palette.color(QPalette::Window);
        }
    }
    // Red is the low byte: 0x000080FF gives red 255, green 128, blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

OLE_COLOR fromQColor(const QColor& color) {
    const QRgb rgb = color.rgb();
    return static_cast<OLE_COLOR>(qRed(rgb)) | static_cast<OLE_COLOR>(qGreen(rgb)) << 8 |
           static_cast<OLE_COLOR>(qBlue(rgb)) << 16;
}

}  // namespace forms
