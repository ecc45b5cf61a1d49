// The display behind the device contexts: its size, its colour format as
// GetDeviceCaps reports it, its system palette, and its pixels.
//
// Does: the X11 screen (root window of Qt's xcb connection, read through
// MIT-SHM when the server offers it, plain GetImage otherwise) and a
// simulated display with given pixels and colour format for tests. Areas may
// reach past the screen; pixels there read as black. On the X11 screen,
// large true-colour bitmaps get their memory from a segment shared with the
// server, which a read of the whole bitmap fills in place: through RENDER
// into a shared pixmap (padding byte 0xFF from the server), or MIT-SHM
// GetImage with the padding byte set afterwards. Freed segments are kept for
// the next bitmaps of their size, two at most.
// Does not: hold the current display (device_context.h installs it), draw,
// or read windows that the X server keeps off the root (composited redirects).
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/win32/gdi_objects.h"
#include "platform/win32/x11_connection.h"

namespace win32 {

// GetDeviceCaps indices.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;

// RASTERCAPS bits.
inline constexpr int RC_BITBLT = 0x1;
inline constexpr int RC_BITMAP64 = 0x8;
inline constexpr int RC_DI_BITMAP = 0x80;
inline constexpr int RC_PALETTE = 0x100;
inline constexpr int RC_DIBTODEV = 0x200;
inline constexpr int RC_STRETCHBLT = 0x800;
inline constexpr int RC_STRETCHDIB = 0x2000;

using SystemPalette = std::array<PALETTEENTRY, 256>;

struct DisplayFormat {
    int bitsPerPixel = 32;
    bool paletteBit = false;  // RC_PALETTE in RASTERCAPS
    int paletteSize = 0;      // SIZEPALETTE
};

// Memory the display offers for an RGB32 bitmap.
struct BitmapMemory {
    QImage image;           // null: none offered
    bool recycled = false;  // holds an earlier bitmap's pixels instead of zeros
};

class Display {
public:
    virtual ~Display() = default;

    virtual QSize size() const = 0;
    virtual DisplayFormat format() const = 0;
    virtual SystemPalette systemPalette() const = 0;

    // Writes the pixels of `area` (screen coordinates) into `target`, an
    // RGB32 image, with the area's top-left at `at`, clipped to the target;
    // what lies outside the screen is black.
    void readInto(const QRect& area, QImage& target, QPoint at);
    // The pixels of `area` as a new RGB32 image of exactly its size.
    QImage read(const QRect& area);

    // GetDeviceCaps answer for `index`; 0 for indices not modelled.
    int deviceCaps(int index) const;

    // Memory for an RGB32 bitmap of `size` that reads of the whole bitmap
    // fill without a copy of their own; none by default.
    virtual BitmapMemory bitmapMemory(QSize) { return {}; }

protected:
    // Copies `area`, which lies on the screen, into `target` at `at`, where
    // it fits; leaves the pixels black when it cannot read them.
    virtual void copyScreen(const QRect& area, QImage& target, QPoint at) = 0;
    // Fills all of `target` with `area`, of the target's size, straight into
    // memory from bitmapMemory where the area lies on the screen; false
    // leaves it to the usual path, which then writes every pixel.
    virtual bool readWhole(const QRect&, QImage&) { return false; }
};

// Colour formats of the simulated display.
enum class DisplayMode {
    TrueColour,  // 32 bits, no palette
    Palette256,  // 8 bits, RC_PALETTE, SIZEPALETTE 256
    Palette16,   // 4 bits, RC_PALETTE, SIZEPALETTE 16
    Indexed256,  // 8 bits, SIZEPALETTE 256 but no RC_PALETTE
};

class SimulatedDisplay : public Display {
public:
    explicit SimulatedDisplay(QImage pixels, DisplayMode mode = DisplayMode::TrueColour);

    void setPixels(QImage pixels);
    void setSystemPalette(const SystemPalette& palette) { palette_ = palette; }
    // A 3-3-2 colour cube: what the system palette holds until set.
    static SystemPalette defaultPalette();

    QSize size() const override { return pixels_.size(); }
    DisplayFormat format() const override;
    SystemPalette systemPalette() const override { return palette_; }

protected:
    void copyScreen(const QRect& area, QImage& target, QPoint at) override;

private:
    QImage pixels_;
    DisplayMode mode_;
    SystemPalette palette_;
};

// The root window of the X screen Qt runs on (x11_connection.h), always true
// colour.
class X11Display : public Display {
public:
    // Null when there is no usable X connection.
    static std::unique_ptr<X11Display> open();
    ~X11Display() override;
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    enum class ReadPath {
        GetImage,       // plain GetImage, converted into the target
        SharedSegment,  // MIT-SHM into the display's segment, then copied
        BitmapSegment,  // MIT-SHM into the bitmap's own segment
        SharedPixmap,   // RENDER into a shared pixmap over the bitmap's memory
    };

    // With false every read uses plain GetImage and bitmaps get no shared
    // memory, even where MIT-SHM works.
    void setSharedMemoryAllowed(bool allowed) { shmAllowed_ = allowed; }
    // With false whole reads into shared bitmaps use GetImage, not RENDER.
    void setSharedPixmapsAllowed(bool allowed) { pixmapsAllowed_ = allowed; }
    // Whether the server offers MIT-SHM to this client (checked once).
    bool sharedMemoryAvailable() const { return shmAvailable_; }
    ReadPath lastReadPath() const { return lastRead_; }
    bool lastReadUsedSharedMemory() const { return lastRead_ != ReadPath::GetImage; }
    // Segments under live bitmaps' pixels, and freed ones kept for reuse.
    std::size_t bitmapSegments() const;
    std::size_t freeSegments() const;
    xcb_connection_t* connection() const { return connection_; }

    QSize size() const override;
    DisplayFormat format() const override { return {}; }
    SystemPalette systemPalette() const override { return {}; }
    BitmapMemory bitmapMemory(QSize size) override;

protected:
    void copyScreen(const QRect& area, QImage& target, QPoint at) override;
    bool readWhole(const QRect& area, QImage& target) override;

private:
    X11Display(xcb_connection_t* connection, const void* screen);  // an xcb_screen_t
    std::size_t strideFor(int width) const;
    bool nativeLayout() const;
    void convert(const std::uint8_t* data, std::size_t stride, QSize size, QImage& into,
                 QPoint at) const;
    bool readShared(const QRect& area, QImage& into, QPoint at);
    bool readPlain(const QRect& area, QImage& into, QPoint at);
    void askRender(std::uint32_t rootVisual);
    bool ensureScratch(std::size_t bytes);

    // A System V segment mapped here and attached to the server.
    struct Segment {
        std::uint32_t seg = 0;
        void* address = nullptr;
        std::size_t bytes = 0;
        QSize size;                 // bitmap segments: the bitmap's
        std::uint32_t pixmap = 0;   // the shared pixmap over it, or 0
        std::uint32_t picture = 0;  // its RENDER picture, or 0
    };
    // The bitmap segments, shared with the images over them, which may go
    // after the display (pictures alive at exit).
    class Segments;

    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    // How the server lays out the root's pixels (ZPixmap).
    struct Layout {
        int bitsPerPixel = 32;
        int scanlinePad = 32;
        bool lsbFirst = true;
        std::uint32_t red = 0xFF0000, green = 0xFF00, blue = 0xFF;
    } layout_;
    bool argbPixmaps_ = false;  // depth-32 pixmaps at 32 bits a pixel
    bool shmAvailable_ = false;
    bool shmAllowed_ = true;
    bool pixmapsAllowed_ = true;
    ReadPath lastRead_ = ReadPath::GetImage;
    // RENDER, for reads into shared pixmaps.
    struct Render {
        bool usable = false;
        std::uint8_t major = 0;
        std::uint32_t argbFormat = 0;
        std::uint32_t rootPicture = 0;  // the root with its children included
    } render_;
    std::shared_ptr<Segments> segments_;
    // The segment for reads into other memory, kept for the next that fits.
    Segment scratch_;
};

}  // namespace win32
