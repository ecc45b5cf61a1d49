#include "platform/win32/device_context.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/win32/window.h"
#include "platform/win32/x11_connection.h"

namespace win32 {
namespace {

class DeviceContextObject : public Object {
public:
    static constexpr ObjectKind Kind = ObjectKind::DeviceContext;
    ObjectKind kind() const override { return Kind; }

    bool memory = false;
    HWND window = 0;     // window DCs: the window, 0 for the screen
    bool client = true;  // window DCs: client area or whole window
    HBITMAP bitmap = StockBitmap;  // memory DCs
    HPALETTE palette = StockPalette;
};

// Everything the layer keeps between calls.
struct GdiState {
    std::unique_ptr<Display> installed;
    std::unique_ptr<Display> fallback;
    xcb_connection_t* fallbackConnection = nullptr;
    CallLog log;
    bool pictureCreationFails = false;
};

GdiState& state() {
    static GdiState s;
    return s;
}

DeviceContextObject* dcOf(HDC dc) { return handles().get<DeviceContextObject>(dc); }

HDC windowDC(HWND window, bool client) {
    if (window != 0) {
        const auto* object = handles().get<WindowObject>(window);
        // A window whose widget has gone has nothing left to read.
        if (!object || (!object->widget && !IsDesktopWindow(window))) return 0;
    }
    auto dc = std::make_unique<DeviceContextObject>();
    dc->window = window;
    dc->client = client;
    return handles().add(std::move(dc));
}

// Where a window DC's (0, 0) lies on the screen, looked up at each blit
// because the window may have moved since the DC was made.
QPoint originOf(const DeviceContextObject& dc) {
    const QWidget* widget = dc.window ? WindowWidget(dc.window) : nullptr;
    if (!widget) return {0, 0};
    return dc.client ? widget->mapToGlobal(QPoint(0, 0)) : widget->frameGeometry().topLeft();
}

QList<QRgb> colourTable(const Display& display) {
    const SystemPalette palette = display.systemPalette();
    const int size = std::clamp(display.format().paletteSize, 1, 256);
    QList<QRgb> table;
    table.reserve(size);
    for (int i = 0; i < size; ++i)
        table.push_back(qRgb(palette[i].peRed, palette[i].peGreen, palette[i].peBlue));
    return table;
}

// An image of all-zero pixels (black, or colour 0). calloc hands large blocks
// over as untouched zero pages, so a bitmap that a blit then fills costs no
// separate clearing pass.
QImage zeroedImage(QSize size, QImage::Format format, const QList<QRgb>& colours = {}) {
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bytesPerLine = (qsizetype(size.width()) * depth + 31) / 32 * 4;
    const qsizetype bytes = bytesPerLine * size.height();
    if (size.isEmpty() || bytesPerLine > INT_MAX || bytes > INT_MAX) return {};
    void* memory = std::calloc(static_cast<std::size_t>(bytes), 1);
    if (!memory) return {};
    QImage image(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format,
                 [](void* block) { std::free(block); }, memory);
    if (!colours.isEmpty()) image.setColorTable(colours);
    return image;
}

// The pixels of `area` of a memory DC's bitmap as RGB32; black outside it.
QImage readBitmap(const DeviceContextObject& dc, const QRect& area) {
    QImage pixels(area.size(), QImage::Format_RGB32);
    pixels.fill(Qt::black);
    const QImage* bitmap = BitmapPixels(dc.bitmap);
    if (!bitmap) return pixels;
    const QRect clip = area & bitmap->rect();
    if (clip.isEmpty()) return pixels;
    const QImage part = bitmap->copy(clip).convertToFormat(QImage::Format_RGB32);
    const QPoint at = clip.topLeft() - area.topLeft();
    for (int y = 0; y < part.height(); ++y)
        std::memcpy(pixels.scanLine(at.y() + y) + at.x() * 4, part.constScanLine(y),
                    static_cast<std::size_t>(part.width()) * 4);
    return pixels;
}

// Writes RGB32 `pixels` into `target` at `at`, in the target's format, clipped.
void paste(QImage& target, const QImage& pixels, QPoint at) {
    QImage converted = target.colorCount() > 0
                           ? pixels.convertToFormat(target.format(), target.colorTable())
                           : pixels.convertToFormat(target.format());
    if (at == QPoint(0, 0) && converted.size() == target.size()) {
        target = std::move(converted);  // the whole bitmap: share, no copy
        return;
    }
    const QRect clip = QRect(at, converted.size()) & target.rect();
    if (clip.isEmpty()) return;
    const QPoint from = clip.topLeft() - at;
    if (target.depth() >= 8) {
        const int bytes = target.depth() / 8;
        for (int y = 0; y < clip.height(); ++y)
            std::memcpy(target.scanLine(clip.y() + y) + clip.x() * bytes,
                        converted.constScanLine(from.y() + y) + from.x() * bytes,
                        static_cast<std::size_t>(clip.width()) * bytes);
        return;
    }
    for (int y = 0; y < clip.height(); ++y)
        for (int x = 0; x < clip.width(); ++x)
            target.setPixel(clip.x() + x, clip.y() + y,
                            static_cast<uint>(converted.pixelIndex(from.x() + x, from.y() + y)));
}

void deselect(DeviceContextObject& dc) {
    if (auto* bitmap = handles().get<BitmapObject>(dc.bitmap)) bitmap->selectedInto = 0;
    if (auto* palette = handles().get<PaletteObject>(dc.palette)) palette->selectedInto = 0;
}

}  // namespace

CallLog& callLog() { return state().log; }

Display& CurrentDisplay() {
    GdiState& s = state();
    if (s.installed) return *s.installed;
    xcb_connection_t* connection = X11Connection();
    if (!s.fallback || connection != s.fallbackConnection) {
        s.fallback.reset();
        s.fallbackConnection = connection;
        if (connection) s.fallback = X11Display::open();
        if (!s.fallback) {
            const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
            QImage blank(screen ? screen->size() : QSize(), QImage::Format_RGB32);
            blank.fill(Qt::black);
            s.fallback = std::make_unique<SimulatedDisplay>(std::move(blank));
        }
    }
    return *s.fallback;
}

std::unique_ptr<Display> SetDisplay(std::unique_ptr<Display> display) {
    std::swap(state().installed, display);
    return display;
}

void SetPictureCreationFails(bool fails) { state().pictureCreationFails = fails; }
bool PictureCreationFails() { return state().pictureCreationFails; }

HDC GetDC(HWND window) { return logged("GetDC", {window}, windowDC(window, true)); }

HDC GetWindowDC(HWND window) {
    return logged("GetWindowDC", {window}, windowDC(window, false));
}

int ReleaseDC(HWND window, HDC dc) {
    DeviceContextObject* object = dcOf(dc);
    int released = 0;
    if (object && !object->memory && object->window == window) {
        deselect(*object);
        released = handles().remove(dc) ? 1 : 0;
    }
    return logged("ReleaseDC", {window, dc}, released);
}

HDC CreateCompatibleDC(HDC dc) {
    HDC memory = 0;
    if (dc == 0 || dcOf(dc)) {
        auto object = std::make_unique<DeviceContextObject>();
        object->memory = true;
        memory = handles().add(std::move(object));
    }
    return logged("CreateCompatibleDC", {dc}, memory);
}

BOOL DeleteDC(HDC dc) {
    DeviceContextObject* object = dcOf(dc);
    BOOL deleted = FALSE;
    if (object && object->memory) {
        deselect(*object);
        deleted = handles().remove(dc) ? TRUE : FALSE;
    }
    return logged("DeleteDC", {dc}, deleted);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    const DeviceContextObject* object = dcOf(dc);
    HBITMAP bitmap = 0;
    if (object && width > 0 && height > 0) {
        const QSize size(width, height);
        QImage pixels;
        bool recycled = false;
        const QImage* selected = object->memory ? BitmapPixels(object->bitmap) : nullptr;
        if (selected) {
            pixels = zeroedImage(size, selected->format(), selected->colorTable());
        } else if (object->memory) {
            pixels = zeroedImage(size, QImage::Format_Mono, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
        } else if (Display& display = CurrentDisplay(); display.format().bitsPerPixel <= 8) {
            pixels = zeroedImage(size, QImage::Format_Indexed8, colourTable(display));
        } else {
            BitmapMemory memory = display.bitmapMemory(size);
            recycled = memory.recycled;
            pixels = memory.image.isNull() ? zeroedImage(size, QImage::Format_RGB32)
                                           : std::move(memory.image);
        }
        if (!pixels.isNull()) bitmap = CreateBitmapFromImage(std::move(pixels), recycled);
    }
    return logged("CreateCompatibleBitmap", {dc, width, height}, bitmap);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContextObject* context = dcOf(dc);
    HGDIOBJ previous = 0;
    if (context && context->memory) {
        BitmapObject* bitmap = handles().get<BitmapObject>(object);
        const bool free = bitmap ? bitmap->selectedInto == 0 || bitmap->selectedInto == dc
                                 : object == StockBitmap;
        if (free) {
            previous = context->bitmap;
            if (auto* old = handles().get<BitmapObject>(previous)) old->selectedInto = 0;
            if (bitmap) bitmap->selectedInto = dc;
            context->bitmap = object;
        }
    }
    return logged("SelectObject", {dc, object}, previous);
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
            int sourceY, DWORD rop) {
    const auto result = [&](BOOL ok) {
        return logged("BitBlt", {target, x, y, width, height, source, sourceX, sourceY, rop}, ok);
    };
    DeviceContextObject* to = dcOf(target);
    const DeviceContextObject* from = dcOf(source);
    if (rop != SRCCOPY || !to || !to->memory || !from) return result(FALSE);
    if (width <= 0 || height <= 0) return result(TRUE);
    auto* bitmap = handles().get<BitmapObject>(to->bitmap);
    // The stock bitmap keeps no pixels worth reading.
    if (!bitmap) return result(TRUE);
    const QRect area(QPoint(sourceX, sourceY), QSize(width, height));
    QImage& pixels = bitmap->pixelsToWrite(QRect(x, y, width, height));
    if (!from->memory && pixels.format() == QImage::Format_RGB32) {
        // Straight from the screen into the bitmap, no image in between.
        CurrentDisplay().readInto(area.translated(originOf(*from)), pixels, {x, y});
        return result(TRUE);
    }
    const QImage copied = from->memory ? readBitmap(*from, area)
                                       : CurrentDisplay().read(area.translated(originOf(*from)));
    paste(pixels, copied, {x, y});
    return result(TRUE);
}

int GetDeviceCaps(HDC dc, int index) {
    const int value = dcOf(dc) ? CurrentDisplay().deviceCaps(index) : 0;
    return logged("GetDeviceCaps", {dc, index}, value);
}

UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries) {
    UINT copied = 0;
    if (dcOf(dc)) {
        const Display& display = CurrentDisplay();
        const DisplayFormat format = display.format();
        const UINT size = static_cast<UINT>(std::clamp(format.paletteSize, 0, 256));
        if (!format.paletteBit) {
            copied = 0;
        } else if (!entries) {
            copied = size;
        } else if (start < size) {
            const SystemPalette palette = display.systemPalette();
            copied = std::min(count, size - start);
            std::copy_n(palette.begin() + start, copied, entries);
        }
    }
    return logged("GetSystemPaletteEntries", {dc, start, count}, copied);
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    HPALETTE handle = 0;
    if (palette && palette->palNumEntries >= 1 && palette->palNumEntries <= 256) {
        handle = handles().add(std::make_unique<PaletteObject>(std::vector<PALETTEENTRY>(
            palette->palPalEntry, palette->palPalEntry + palette->palNumEntries)));
    }
    return logged("CreatePalette",
                  {palette ? palette->palVersion : -1, palette ? palette->palNumEntries : -1},
                  handle);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
    DeviceContextObject* context = dcOf(dc);
    HPALETTE previous = 0;
    if (context) {
        PaletteObject* object = handles().get<PaletteObject>(palette);
        const bool free = object ? object->selectedInto == 0 || object->selectedInto == dc
                                 : palette == StockPalette;
        if (free) {
            previous = context->palette;
            if (auto* old = handles().get<PaletteObject>(previous)) old->selectedInto = 0;
            if (object) object->selectedInto = dc;
            context->palette = palette;
        }
    }
    return logged("SelectPalette", {dc, palette, forceBackground}, previous);
}

UINT RealizePalette(HDC dc) {
    const DeviceContextObject* context = dcOf(dc);
    UINT mapped = GDI_ERROR;
    if (context) {
        mapped = 0;
        if (CurrentDisplay().format().paletteBit) {
            const auto* palette = handles().get<PaletteObject>(context->palette);
            mapped = palette ? static_cast<UINT>(palette->entries.size()) : StockPaletteEntries;
        }
    }
    return logged("RealizePalette", {dc}, mapped);
}

}  // namespace win32
