// Colours are 0x00BBGGRR values; 0x800000nn names system colour nn. They
// become Qt colours here, at the boundary, and nowhere else.
#pragma once

#include <QColor>
#include <cstdint>

namespace forms {

using OLE_COLOR = std::uint32_t;

inline constexpr OLE_COLOR SystemButtonFace = 0x8000000F;
inline constexpr OLE_COLOR SystemWindow = 0x80000005;
inline constexpr OLE_COLOR SystemWindowText = 0x80000008;

QColor toQColor(OLE_COLOR color);
OLE_COLOR fromQColor(const QColor& color);

}  // namespace forms
