#include "platform/win32/display.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/win32/picture.h"
#include "platform/win32/x11_connection.h"

namespace win32 {
namespace {

constexpr QRgb Black = 0xFF000000;
constexpr int BaseRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;

void fillBlack(QImage& target, const QRect& rect) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(target.scanLine(y));
        std::fill(row + rect.left(), row + rect.right() + 1, Black);
    }
}

// Copies 32-bit pixels whose padding byte is undefined, setting it to the
// 0xFF that RGB32 wants. Eight at a time: the one pass over a whole screen.
void copyOpaque(const std::uint8_t* source, QRgb* target, int count) {
    using Lanes = std::uint32_t __attribute__((vector_size(32)));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Lanes lanes;
        std::memcpy(&lanes, source + x * 4, sizeof lanes);
        lanes |= Black;
        std::memcpy(target + x, &lanes, sizeof lanes);
    }
    for (; x < count; ++x) {
        std::uint32_t pixel;
        std::memcpy(&pixel, source + x * 4, 4);
        target[x] = pixel | Black;
    }
}

// Maps a channel of `mask` in `pixel` to 0..255.
int channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

void Display::readInto(const QRect& area, QImage& target, QPoint at) {
    // Where the area lands in the target, and the part of the area that does.
    const QRect landing = QRect(at, area.size()) & target.rect();
    if (landing.isEmpty()) return;
    const QRect wanted = landing.translated(area.topLeft() - at);
    const QRect onScreen = wanted & QRect(QPoint(0, 0), size());
    if (onScreen != wanted) fillBlack(target, landing);
    if (!onScreen.isEmpty())
        copyScreen(onScreen, target, onScreen.topLeft() - area.topLeft() + at);
}

QImage Display::read(const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    readInto(area, image, {0, 0});
    return image;
}

int Display::deviceCaps(int index) const {
    switch (index) {
        case HORZRES: return size().width();
        case VERTRES: return size().height();
        case BITSPIXEL: return format().bitsPerPixel;
        case PLANES: return 1;
        case RASTERCAPS: return BaseRasterCaps | (format().paletteBit ? RC_PALETTE : 0);
        case SIZEPALETTE: return format().paletteSize;
        case LOGPIXELSX: return static_cast<int>(std::lround(pictureDpiX()));
        case LOGPIXELSY: return static_cast<int>(std::lround(pictureDpiY()));
        default: return 0;
    }
}

// ---- simulated display -----------------------------------------------------

SimulatedDisplay::SimulatedDisplay(QImage pixels, DisplayMode mode)
    : mode_(mode), palette_(defaultPalette()) {
    setPixels(std::move(pixels));
}

void SimulatedDisplay::setPixels(QImage pixels) {
    pixels_ = pixels.convertToFormat(QImage::Format_RGB32);
}

SystemPalette SimulatedDisplay::defaultPalette() {
    SystemPalette palette{};
    for (int i = 0; i < 256; ++i) {
        palette[i] = {static_cast<BYTE>(((i >> 5) & 7) * 255 / 7),
                      static_cast<BYTE>(((i >> 2) & 7) * 255 / 7),
                      static_cast<BYTE>((i & 3) * 255 / 3), 0};
    }
    return palette;
}

DisplayFormat SimulatedDisplay::format() const {
    switch (mode_) {
        case DisplayMode::TrueColour: return {32, false, 0};
        case DisplayMode::Palette256: return {8, true, 256};
        case DisplayMode::Palette16: return {4, true, 16};
        case DisplayMode::Indexed256: return {8, false, 256};
    }
    return {};
}

void SimulatedDisplay::copyScreen(const QRect& area, QImage& target, QPoint at) {
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 4;
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(target.scanLine(at.y() + row) + at.x() * 4,
                    pixels_.constScanLine(area.y() + row) + area.x() * 4, rowBytes);
    }
}

// ---- X11 display -----------------------------------------------------------

std::unique_ptr<X11Display> X11Display::open() {
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = X11DefaultScreen();
    if (!connection || !screen || xcb_connection_has_error(connection)) return nullptr;
    return std::unique_ptr<X11Display>(new X11Display(connection, screen));
}

X11Display::X11Display(xcb_connection_t* connection, const void* screenData)
    : connection_(connection) {
    const auto* screen = static_cast<const xcb_screen_t*>(screenData);
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    root_ = screen->root;
    layout_.lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;

    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth) {
            layout_.bitsPerPixel = f.data->bits_per_pixel;
            layout_.scanlinePad = f.data->scanline_pad;
        }
    }
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                layout_.red = v.data->red_mask;
                layout_.green = v.data->green_mask;
                layout_.blue = v.data->blue_mask;
            }
        }
    }

    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection_, &xcb_shm_id);
    if (shm && shm->present) {
        xcb_shm_query_version_reply_t* version =
            xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr);
        shmAvailable_ = version != nullptr;
        std::free(version);
    }
}

X11Display::~X11Display() { freeSegment(); }

QSize X11Display::size() const {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr);
    if (!geometry) return {};
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    return size;
}

void X11Display::copyScreen(const QRect& area, QImage& target, QPoint at) {
    lastReadShm_ = false;
    if (!xcb_connection_has_error(connection_)) {
        if (shmAvailable_ && shmAllowed_ && readShared(area, target, at)) {
            lastReadShm_ = true;
            return;
        }
        if (readPlain(area, target, at)) return;
    }
    fillBlack(target, QRect(at, area.size()));
}

std::size_t X11Display::strideFor(int width) const {
    const std::size_t bits = static_cast<std::size_t>(width) * layout_.bitsPerPixel;
    const std::size_t pad = static_cast<std::size_t>(layout_.scanlinePad);
    return (bits + pad - 1) / pad * pad / 8;
}

void X11Display::convert(const std::uint8_t* data, std::size_t stride, QSize size, QImage& into,
                         QPoint at) const {
    const bool native = layout_.bitsPerPixel == 32 &&
                        layout_.lsbFirst == (std::endian::native == std::endian::little) &&
                        layout_.red == 0xFF0000 && layout_.green == 0xFF00 && layout_.blue == 0xFF;
    const int bytes = layout_.bitsPerPixel / 8;
    for (int y = 0; y < size.height(); ++y) {
        const std::uint8_t* source = data + y * stride;
        auto* target = reinterpret_cast<QRgb*>(into.scanLine(at.y() + y)) + at.x();
        if (native) {
            copyOpaque(source, target, size.width());
            continue;
        }
        for (int x = 0; x < size.width(); ++x) {
            std::uint32_t pixel = 0;
            const std::uint8_t* p = source + x * bytes;
            for (int b = 0; b < bytes; ++b) {
                const int shift = layout_.lsbFirst ? b * 8 : (bytes - 1 - b) * 8;
                pixel |= static_cast<std::uint32_t>(p[b]) << shift;
            }
            target[x] = qRgb(channel(pixel, layout_.red), channel(pixel, layout_.green),
                             channel(pixel, layout_.blue));
        }
    }
}

bool X11Display::readShared(const QRect& area, QImage& into, QPoint at) {
    const std::size_t stride = strideFor(area.width());
    if (!ensureSegment(stride * area.height())) return false;
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
        connection_,
        xcb_shm_get_image(connection_, root_, static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()),
                          static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, shmSeg_, 0),
        &error);
    std::free(error);
    if (!reply) return false;
    std::free(reply);
    convert(static_cast<const std::uint8_t*>(shmAddr_), stride, area.size(), into, at);
    return true;
}

bool X11Display::readPlain(const QRect& area, QImage& into, QPoint at) {
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_,
                      static_cast<std::int16_t>(area.x()), static_cast<std::int16_t>(area.y()),
                      static_cast<std::uint16_t>(area.width()),
                      static_cast<std::uint16_t>(area.height()), ~0u),
        &error);
    std::free(error);
    if (!reply) return false;
    const std::size_t stride = strideFor(area.width());
    const bool complete =
        static_cast<std::size_t>(xcb_get_image_data_length(reply)) >= stride * area.height();
    if (complete) convert(xcb_get_image_data(reply), stride, area.size(), into, at);
    std::free(reply);
    return complete;
}

bool X11Display::ensureSegment(std::size_t bytes) {
    if (shmAddr_ && shmBytes_ >= bytes) return true;
    freeSegment();
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return false;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(connection_);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, seg, id, 0));
    // Marked for removal now: the kernel frees it once both sides detach.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        // A server that cannot share our memory (remote): read plainly from now on.
        std::free(error);
        shmdt(address);
        shmAvailable_ = false;
        return false;
    }
    shmId_ = id;
    shmSeg_ = seg;
    shmAddr_ = address;
    shmBytes_ = bytes;
    return true;
}

void X11Display::freeSegment() {
    if (!shmAddr_) return;
    // After the application has gone its connection is closed and the server
    // has detached already.
    if (X11Connection() == connection_) {
        xcb_discard_reply(connection_,
                          xcb_shm_detach_checked(connection_, shmSeg_).sequence);
        xcb_flush(connection_);
    }
    shmdt(shmAddr_);
    shmId_ = -1;
    shmSeg_ = 0;
    shmAddr_ = nullptr;
    shmBytes_ = 0;
}

}  // namespace win32
