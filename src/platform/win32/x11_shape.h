// The two halves of a colour-keyed window's X11 bounding shape: the copy kept
// on the client (one bit per pixel) and the requests that bring the server's
// shape in line with it.
//
// Does: compare repainted pixels with the copy and give the spans that became
// opaque or transparent, merged into rectangles (runs per row, identical runs
// of consecutive rows joined); model the X default shape (the window's
// rectangle, following resizes until the first request); send the spans with
// SHAPE_SO_UNION / SHAPE_SO_SUBTRACT, split so that no request needs the
// big-request form; give a new X window the screen's default colormap; report
// X errors of the checked requests with qWarning, without waiting for them
// (at the next request, or when the link goes).
// Does not: know about widgets or repaints (color_key.cpp does), input-only
// shapes, or shapes of child windows.
#pragma once

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <cstdint>
#include <vector>

namespace win32 {

// What an examined rectangle changed in the copy, in device pixels.
struct ShapeDelta {
    std::vector<xcb_rectangle_t> added;    // became opaque
    std::vector<xcb_rectangle_t> removed;  // became transparent
    bool empty() const { return added.empty() && removed.empty(); }
    void clear() {
        added.clear();
        removed.clear();
    }
};

class ShapeCopy {
  public:
    // The shape of a window that has had no shape request yet.
    void reset(QSize windowSize);
    // While the shape is the default it is the window's rectangle; once
    // explicit, it keeps its pixels: a grown window's new area is outside,
    // and pixels beyond a shrunk window keep their state.
    void setWindowSize(QSize windowSize);
    QSize windowSize() const { return window_; }
    bool isDefault() const { return default_; }
    bool contains(QPoint point) const;

    // Compares `rect` of `image` with the copy (pixels of exactly the colour
    // `key` are outside the shape, alpha ignored), updates the copy and
    // appends the spans that changed to `delta`. `rect` is clipped to the
    // image and the window. Any change makes the shape explicit. Returns the
    // number of pixels examined.
    std::int64_t update(const QImage& image, QRect rect, QRgb key, ShapeDelta& delta);

  private:
    void fill(QSize size, bool inside);
    void grow(QSize size);
    template <typename Row>
    void scan(QRect rect, std::uint32_t key, Row row, ShapeDelta& delta);

    QSize window_;
    int width_ = 0;  // extent of the bits, at least the window
    int height_ = 0;
    int stride_ = 0;  // 64-bit words per row
    std::vector<std::uint64_t> bits_;
    bool default_ = true;
};

// The requests for one keyed window's shape; with a null connection
// (offscreen platform) it sends nothing.
class ShapeLink {
  public:
    explicit ShapeLink(xcb_connection_t* connection = nullptr);
    ~ShapeLink();
    ShapeLink(const ShapeLink&) = delete;
    ShapeLink& operator=(const ShapeLink&) = delete;

    // Whether requests can be sent: a connection with the SHAPE extension.
    bool usable() const { return usable_; }
    // A new X window: makes its colormap the screen's default one when its
    // visual allows, so that what the shape leaves out shows the desktop.
    void adopt(xcb_window_t window);
    // Sends `rects` combined with `op`; returns the number of requests sent.
    int combine(xcb_window_t window, xcb_shape_so_t op, const std::vector<xcb_rectangle_t>& rects);
    // Back to the default shape; returns the number of requests sent.
    int reset(xcb_window_t window);
    void flush();

  private:
    struct Pending {
        unsigned int sequence;
        const char* what;
        xcb_window_t window;
    };
    void track(xcb_void_cookie_t cookie, const char* what, xcb_window_t window);
    void collect(bool wait);

    xcb_connection_t* connection_;
    bool usable_ = false;
    std::uint32_t maxRectangles_ = 0;
    std::vector<Pending> pending_;
};

// The one message style for the key's failures.
void WarnColorKey(const char* what, xcb_window_t window,
                  const xcb_generic_error_t* error = nullptr);

}  // namespace win32
