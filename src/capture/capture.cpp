/*
 * Copies an area of a window's pixels into a new bitmap and wraps it in a picture object.
 * GrabWindowArea selects the bitmap, and on a 256-entry palette device a copy of the system
 * palette, into a memory DC, blits the area, takes both out again and passes them to
 * PictureFromBitmap. It then compares the picture's handles with its own to settle which ones it
 * must still free.
 */
#include "capture/capture.h"

#include <cstring>

#include "platform/win32/device_context.h"

namespace capture {
namespace {

using namespace win32;

constexpr std::int16_t True = -1;
constexpr std::int16_t False = 0;

constexpr std::int16_t Boolean(bool value) { return value ? True : False; }

// The palette test: the palette bit ANDed bitwise with the Boolean (size = 256).
bool PalettePath(std::int32_t paletteBit, std::int32_t paletteSize) {
    // True as -1 has all its bits set, so the AND keeps the palette bit. With 1 for true,
    // RC_PALETTE (0x0100) & 1 would be 0 and the palette would be skipped.
    return (paletteBit & Boolean(paletteSize == 256)) != 0;
}

}  // namespace

IPictureDisp GrabWindowArea(HWND SourceWindow, std::int16_t ClientOnly, std::int32_t AreaLeft,
                            std::int32_t AreaTop, std::int32_t AreaWidth,
                            std::int32_t AreaHeight) {
    LOGPALETTE record;
    std::memset(&record, 0, sizeof record);

    const HDC sourceDC = ClientOnly != 0 ? GetDC(SourceWindow) : GetWindowDC(SourceWindow);
    const HDC memoryDC = CreateCompatibleDC(sourceDC);

    // What this call made, kept only to free whatever no picture object takes.
    HBITMAP madeBitmap = 0;
    HPALETTE madePalette = 0;

    // The inner assignment keeps the new handle for the ownership test at the end; the outer one
    // keeps the DC's former bitmap, which has to go back in before the DC is deleted.
    const HBITMAP previousBitmap = SelectObject(
        memoryDC, madeBitmap = CreateCompatibleBitmap(sourceDC, AreaWidth, AreaHeight));

    const std::int32_t paletteBit = GetDeviceCaps(sourceDC, RASTERCAPS) & RC_PALETTE;
    const std::int32_t paletteSize = GetDeviceCaps(sourceDC, SIZEPALETTE);

    HPALETTE previousPalette = 0;
    if (PalettePath(paletteBit, paletteSize)) {
        record.palVersion = 0x300;
        record.palNumEntries = 256;
        GetSystemPaletteEntries(sourceDC, 0, 256, record.palPalEntry);
        madePalette = CreatePalette(&record);
        previousPalette = SelectPalette(memoryDC, madePalette, FALSE);
        RealizePalette(memoryDC);
    }

    BitBlt(memoryDC, 0, 0, AreaWidth, AreaHeight, sourceDC, AreaLeft, AreaTop, SRCCOPY);

    // Selecting the former bitmap returns the filled one and frees it from the DC, as GDI does not
    // delete a bitmap that is still selected.
    const HBITMAP bitmap = SelectObject(memoryDC, previousBitmap);
    HPALETTE palette = 0;
    if (PalettePath(paletteBit, paletteSize))
        palette = SelectPalette(memoryDC, previousPalette, FALSE);

    DeleteDC(memoryDC);
    ReleaseDC(SourceWindow, sourceDC);

    IPictureDisp picture = PictureFromBitmap(bitmap, palette);

    // With no picture both flags are false, so both handles are freed below. A picture that holds
    // a handle owns it, and deleting it here would leave the picture without its pixels.
    const bool bitmapTaken = picture && picture->Handle() == madeBitmap;
    const bool paletteTaken = picture && picture->hPal() == madePalette;
    if (madeBitmap && !bitmapTaken) DeleteObject(madeBitmap);
    if (madePalette && !paletteTaken) DeleteObject(madePalette);
    return picture;
}

IPictureDisp PictureFromBitmap(HBITMAP BitmapHandle, HPALETTE PaletteHandle) {
    GUID iid;
    std::memset(&iid, 0, sizeof iid);
    iid.Data1 = 0x20400;
    iid.Data4[0] = 0xC0;
    iid.Data4[7] = 0x46;

    PICTDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.cbSizeofstruct = 20;
    desc.picType = PICTYPE_BITMAP;
    desc.hbitmap = BitmapHandle;
    desc.hpal = PaletteHandle;
    desc.reserved = 0;

    IDispatch local;
    // The 1 asks for a picture that owns the handles and frees them with itself.
    OleCreatePictureIndirect(&desc, iid, 1, &local);

    // The object's IPictureDisp is the same reference in this layer.
    IPictureDisp result = local;
    local.reset();
    return result;
}

}  // namespace capture
