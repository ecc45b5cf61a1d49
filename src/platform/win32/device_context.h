// Device contexts in the handle table and the GDI calls on them, plus the
// layer's state they run on: the current display, the call log, test seams.
//
// Does: DCs of windows (GetDC: client area, GetWindowDC: whole window; the
// desktop's covers the screen) that read the display at the window's screen
// position; memory DCs with a selected bitmap and palette; SRCCOPY blits into
// a memory DC's bitmap, from the display or another memory DC; palettes of
// palette displays. A memory DC starts with a stock 1x1 monochrome bitmap and
// every DC with the stock default palette; stock objects have no table entry,
// so they never count as alive and DeleteObject refuses them.
// Does not: draw on windows (BitBlt into a window DC fails), raster
// operations other than SRCCOPY, clip a window DC to its window, map colours
// through the selected palette, or select one palette into two DCs at once.
#pragma once

#include <memory>

#include "platform/win32/call_log.h"
#include "platform/win32/display.h"
#include "platform/win32/gdi_objects.h"

namespace win32 {

inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr UINT GDI_ERROR = 0xFFFFFFFFu;

// Stock objects: outside the handle table's range of allocated handles.
inline constexpr HBITMAP StockBitmap = 0xFFFFFF80u;  // 1x1 monochrome
inline constexpr HPALETTE StockPalette = 0xFFFFFF81u;  // the default palette
inline constexpr int StockPaletteEntries = 20;

HDC GetDC(HWND window);        // 0 reads as the whole screen
HDC GetWindowDC(HWND window);  // 0 reads as the whole screen
int ReleaseDC(HWND window, HDC dc);  // 1 when released
HDC CreateCompatibleDC(HDC dc);      // 0 means compatible with the screen
BOOL DeleteDC(HDC dc);               // memory DCs only; deselects what they hold

// RGB32 on a true-colour display, Indexed8 with the system palette's colours
// on a palette display; for a memory DC the format of its selected bitmap
// (monochrome while the stock bitmap is selected). Black; 0 for a size <= 0.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Selects a bitmap into a memory DC; the previous one, or 0 on failure (not a
// memory DC, not a bitmap, bitmap held by another DC).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop);

int GetDeviceCaps(HDC dc, int index);
// The display's system palette; 0 entries on a display without RC_PALETTE,
// the palette's size when `entries` is null.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
// A palette of palNumEntries (1..256) entries; 0 otherwise.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Entries mapped: the selected palette's size on a palette display, else 0.
UINT RealizePalette(HDC dc);

// The display the DCs read: the installed one, else the X11 screen when Qt
// has an X connection, else a blank true-colour display of the primary
// screen's size.
Display& CurrentDisplay();
// Installs `display` (null: back to the default) and hands back the previous
// installed one.
std::unique_ptr<Display> SetDisplay(std::unique_ptr<Display> display);

class ScopedDisplay {
public:
    explicit ScopedDisplay(std::unique_ptr<Display> display)
        : previous_(SetDisplay(std::move(display))) {}
    ~ScopedDisplay() { SetDisplay(std::move(previous_)); }
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    std::unique_ptr<Display> previous_;
};

// Test seam: with true, OleCreatePictureIndirect delivers no object.
void SetPictureCreationFails(bool fails);
bool PictureCreationFails();

}  // namespace win32
