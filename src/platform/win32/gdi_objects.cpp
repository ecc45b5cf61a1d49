#include "platform/win32/gdi_objects.h"

#include "platform/win32/call_log.h"

namespace win32 {

HBITMAP CreateBitmapFromImage(QImage pixels) {
    return handles().add(std::make_unique<BitmapObject>(std::move(pixels)));
}

const QImage* BitmapPixels(HBITMAP bitmap) {
    const auto* object = handles().get<BitmapObject>(bitmap);
    return object ? &object->image : nullptr;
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
