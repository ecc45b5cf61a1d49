// Bitmaps and palettes in the handle table, and their deletion.
//
// Does: QImage-backed bitmaps, palettes of PALETTEENTRY records, DeleteObject.
// Does not: device contexts (device_context.h) or drawing.
#pragma once

#include <QImage>
#include <vector>

#include "platform/win32/handle_table.h"

namespace win32 {

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];  // room for 256 entries: 1028 bytes in all
};
static_assert(sizeof(LOGPALETTE) == 1028);

class BitmapObject : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Bitmap;
    // `recycled`: the memory still holds an earlier bitmap's pixels, which
    // read as black until written over.
    explicit BitmapObject(QImage pixels, bool recycled = false)
        : image_(std::move(pixels)), recycled_(recycled) {}
    ObjectKind kind() const override { return Kind; }

    // The pixels, cleared first where they are an earlier bitmap's.
    QImage& pixels();
    // The pixels for a write of `area`, which need no clearing when the area
    // covers them all.
    QImage& pixelsToWrite(const QRect& area);

    HDC selectedInto = 0;  // the memory device context holding it, if any

private:
    QImage image_;
    bool recycled_ = false;
};

class PaletteObject : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::Palette;
    explicit PaletteObject(std::vector<PALETTEENTRY> e) : entries(std::move(e)) {}
    ObjectKind kind() const override { return Kind; }

    std::vector<PALETTEENTRY> entries;
    HDC selectedInto = 0;
};

// A bitmap holding `pixels` (an earlier bitmap's when `recycled`); the caller
// owns the handle.
HBITMAP CreateBitmapFromImage(QImage pixels, bool recycled = false);
// The pixels of a live bitmap, or null.
const QImage* BitmapPixels(HBITMAP bitmap);

// Frees a bitmap or palette. Fails (FALSE) for an unknown handle, another kind
// of object, or an object still selected into a device context.
BOOL DeleteObject(HGDIOBJ object);

}  // namespace win32
