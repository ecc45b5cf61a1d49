// Loading and saving pictures.
//
// LoadPicture: every format Qt reads (JPEG, BMP, GIF, PNG, ICO, ...), the
// format found from the content, not the name; the empty name gives the
// empty picture. Images over Qt's allocation limit are refused without the
// memory being spent.
#pragma once

#include <QString>

#include "platform/win32/picture.h"

namespace forms {

// Raises File not found for a missing file and Invalid picture for one that
// holds no readable picture.
win32::IPictureDisp LoadPicture(const QString& fileName = {});

}  // namespace forms
