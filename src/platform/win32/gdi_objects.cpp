/*
 * Makes bitmaps in the shared handle table, hands out their pixels, and deletes bitmaps and
 * palettes by handle. A recycled bitmap is blackened lazily, on the first access through pixels().
 */
#include "platform/win32/gdi_objects.h"

#include "platform/win32/call_log.h"

namespace win32 {

QImage& BitmapObject::pixels() {
    if (recycled_) {
        image_.fill(Qt::black);
        recycled_ = false;
    }
    return image_;
}

QImage& BitmapObject::pixelsToWrite(const QRect& area) {
    // A write over the whole image replaces the old pixels itself, so the flag is dropped and
    // pixels() skips the fill. A partial write still gets it.
    if (area.contains(image_.rect())) recycled_ = false;
    return pixels();
}

HBITMAP CreateBitmapFromImage(QImage pixels, bool recycled) {
    return handles().add(std::make_unique<BitmapObject>(std::move(pixels), recycled));
}

const QImage* BitmapPixels(HBITMAP bitmap) {
    auto* object = handles().get<BitmapObject>(bitmap);
    return object ? &object->pixels() : nullptr;
}

namespace {

BOOL deleteObject(HGDIOBJ object) {
    if (const auto* bitmap = handles().get<BitmapObject>(object)) {
        if (bitmap->selectedInto != 0) return FALSE;
    } else if (const auto* palette = handles().get<PaletteObject>(object)) {
        if (palette->selectedInto != 0) return FALSE;
    } else {
        return FALSE;
    }
    return handles().remove(object) ? TRUE : FALSE;
}

}  // namespace

BOOL DeleteObject(HGDIOBJ object) { return logged("DeleteObject", {object}, deleteObject(object)); }

}  // namespace win32
