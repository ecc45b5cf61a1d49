// The capture module: a picture of an area of a window's pixels, and the
// wrapping of a bitmap (and palette) into a picture object.
//
// Does: copy the area through a memory DC, with a copy of the system palette
// on a 256-entry palette display; free what it made when no picture object
// takes it, so no handle outlives the call but the picture's own.
// Does not: validate its arguments, clip the area, check what a call returned,
// show messages or raise errors.
#pragma once

#include <cstdint>

#include "platform/win32/picture.h"

namespace capture {

// ClientOnly is a Boolean (True -1, False 0): any non-zero value picks the
// client area. An empty reference when no picture object was delivered.
win32::IPictureDisp GrabWindowArea(win32::HWND SourceWindow, std::int16_t ClientOnly,
                                   std::int32_t AreaLeft, std::int32_t AreaTop,
                                   std::int32_t AreaWidth, std::int32_t AreaHeight);

// A picture object owning the bitmap and palette; an empty reference when
// none was delivered (the handles then stay the caller's).
win32::IPictureDisp PictureFromBitmap(win32::HBITMAP BitmapHandle, win32::HPALETTE PaletteHandle);

}  // namespace capture
