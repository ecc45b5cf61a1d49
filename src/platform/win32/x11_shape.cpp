/*
 * Cuts the pixels of a key colour out of a window through the X SHAPE extension, sending changes
 * rather than whole shapes. ShapeCopy holds one bit per window pixel as a local copy of the shape;
 * update() compares an image with it and yields rectangles to add and to remove. ShapeLink sends
 * such rectangles and gathers the errors later, without waiting for each request. The copy changes
 * as soon as update() runs, so its delta has to be sent for the server's shape to stay equal to
 * it.
 */
#include "platform/win32/x11_shape.h"

#include <xcb/xcbext.h>

#include <QByteArray>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace win32 {
namespace {

// Joins the runs of one kind of change: consecutive runs of a row into one,
// and a run identical to one of the row above into that rectangle.
class RunMerger {
  public:
    explicit RunMerger(std::vector<xcb_rectangle_t>& out) : out_(out) {}

    // Rows must come in rising order with none left out, each closed by endRow(): a rectangle
    // grows by one row without its y being checked.
    void beginRow(int y) {
        y_ = y;
        cursor_ = 0;
    }
    // The set bits of `bits`, bit i standing for x = base + i.
    void addBits(int base, std::uint64_t bits) {
        // Takes one run of set bits per pass. With bits 2, 3, 5 and 6 set, the first pass adds
        // base + 2 to base + 4 and the second adds base + 5 to base + 7, ends exclusive.
        while (bits) {
            const int start = std::countr_zero(bits);
            const std::uint64_t beyond = ~(bits >> start);
            const int length = beyond ? std::countr_zero(beyond) : 64 - start;
            addRun(base + start, base + start + length);
            // A run that reaches bit 63 ends the loop separately, because shifting a 64-bit value
            // by 64 is undefined.
            bits = start + length >= 64 ? 0 : bits & (~std::uint64_t{0} << (start + length));
        }
    }
    void endRow() {
        // The last run is still held back at this point, since another word could have continued
        // it.
        closeRun();
        while (cursor_ < open_.size()) out_.push_back(open_[cursor_++]);
        // Rectangles that found no match in this row have just been written out, as they can grow
        // no further. Those reaching this row become the candidates for the next.
        open_.swap(next_);
        next_.clear();
        cursor_ = 0;
    }
    // After the last row's endRow().
    void finish() {
        out_.insert(out_.end(), open_.begin(), open_.end());
        open_.clear();
    }

  private:
    void addRun(int x0, int x1) {
        // Joins runs across word borders: 60 to 64 followed by 64 to 70 becomes 60 to 70.
        if (runStart_ >= 0 && runEnd_ == x0) {
            runEnd_ = x1;
            return;
        }
        closeRun();
        runStart_ = x0;
        runEnd_ = x1;
    }
    void closeRun() {
        // Both open_ and the runs of a row are in order of x, so one cursor passing over open_
        // once per row finds the matches. A candidate to the left of the run can no longer match
        // and is written out.
        if (runStart_ < 0) return;
        const auto x = static_cast<std::int16_t>(runStart_);
        const auto width = static_cast<std::uint16_t>(runEnd_ - runStart_);
        runStart_ = -1;
        while (cursor_ < open_.size() && open_[cursor_].x < x) out_.push_back(open_[cursor_++]);
        // Both x and width must agree. A run at x 10 of width 5 on rows 3 and 4 becomes one
        // rectangle at y 3 of height 2; with width 6 on row 4 it starts a new one.
        if (cursor_ < open_.size() && open_[cursor_].x == x && open_[cursor_].width == width) {
            xcb_rectangle_t grown = open_[cursor_++];
            ++grown.height;
            next_.push_back(grown);
        } else {
            next_.push_back({x, static_cast<std::int16_t>(y_), width, 1});
        }
    }

    std::vector<xcb_rectangle_t>& out_;
    std::vector<xcb_rectangle_t> open_;  // rectangles reaching the previous row
    std::vector<xcb_rectangle_t> next_;  // those reaching the current row
    // The first rectangle of open_ not yet matched or written out in this row.
    std::size_t cursor_ = 0;
    int y_ = 0;
    // Below 0 while no run is held back; runEnd_ is exclusive.
    int runStart_ = -1;
    int runEnd_ = -1;
};

// Bit i set where pixels[i] is not the key, for 64 pixels.
std::uint64_t opaqueBits64(const std::uint32_t* pixels, std::uint32_t key) {
#if defined(__SSE2__)
    // The top byte is masked off, so alpha plays no part in the comparison. The key has to arrive
    // with its own top byte clear, or nothing would equal it.
    const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key));
    std::uint64_t keyed = 0;
    for (int i = 0; i < 64; i += 16) {
        auto equal = [&](int at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i + at));
            return _mm_cmpeq_epi32(_mm_and_si128(v, rgb), keys);
        };
        // Each comparison gives 0 or -1, values that signed packing keeps intact while narrowing
        // from 32 to 16 to 8 bits. The pixel order is kept too, so movemask yields one bit per
        // pixel for 16 pixels.
        const __m128i low = _mm_packs_epi32(equal(0), equal(4));
        const __m128i high = _mm_packs_epi32(equal(8), equal(12));
        keyed |= std::uint64_t(std::uint16_t(_mm_movemask_epi8(_mm_packs_epi16(low, high)))) << i;
    }
    return ~keyed;
#else
    std::uint64_t bits = 0;
    for (int i = 0; i < 64; ++i) bits |= std::uint64_t((pixels[i] & 0xFFFFFFu) != key) << i;
    return bits;
#endif
}

// The formats whose scan lines can be read directly as 32-bit pixels with the colour in the low 24
// bits; update() converts the others.
bool isXrgb32(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// Past this many unchecked requests track() waits for the answers, which bounds the list.
constexpr std::size_t kMaxPending = 256;

}  // namespace

void WarnColorKey(const char* what, xcb_window_t window, const xcb_generic_error_t* error) {
    QByteArray where =
        window ? QByteArray(" (window 0x") + QByteArray::number(window, 16) + ')' : QByteArray();
    if (error)
        where += ": X error " + QByteArray::number(error->error_code) + ", request " +
                 QByteArray::number(error->major_code) + '.' +
                 QByteArray::number(error->minor_code);
    qWarning("colour key: %s%s", what, where.constData());
}

// --- ShapeCopy ---------------------------------------------------------------

void ShapeCopy::reset(QSize windowSize) {
    // Negative sizes, such as that of an invalid QSize, become 0.
    window_ = windowSize.expandedTo(QSize(0, 0));
    default_ = true;
    fill(window_, true);
}

void ShapeCopy::setWindowSize(QSize windowSize) {
    windowSize = windowSize.expandedTo(QSize(0, 0));
    if (windowSize == window_) return;
    window_ = windowSize;
    // A default shape follows the window's size on the server, so the copy is simply refilled. A
    // shape once changed does not follow: new area lies outside it and grow() adds clear bits,
    // while a smaller window leaves the bits alone.
    if (default_)
        fill(window_, true);
    else if (window_.width() > width_ || window_.height() > height_)
        grow(window_);
}

bool ShapeCopy::contains(QPoint point) const {
    if (point.x() < 0 || point.y() < 0 || point.x() >= width_ || point.y() >= height_) return false;
    // Column 70 is bit 6 of the row's word 1.
    const std::uint64_t word = bits_[std::size_t(point.y()) * stride_ + (point.x() >> 6)];
    return (word >> (point.x() & 63)) & 1;
}

void ShapeCopy::fill(QSize size, bool inside) {
    width_ = size.width();
    height_ = size.height();
    // Rounded up to whole words: a width of 70 takes 2 words, the second using 6 bits.
    stride_ = (width_ + 63) / 64;
    bits_.assign(std::size_t(stride_) * height_, inside ? ~std::uint64_t{0} : 0);
    // Bits past the width stay clear: the window may grow over them.
    if (inside && width_ % 64)
        for (int y = 0; y < height_; ++y)
            bits_[std::size_t(y) * stride_ + stride_ - 1] = (std::uint64_t{1} << (width_ % 64)) - 1;
}

void ShapeCopy::grow(QSize size) {
    // Neither side shrinks, so bits beyond the window are kept: a 100 by 50 copy asked for 80 by
    // 60 becomes 100 by 60.
    const int width = std::max(width_, size.width());
    const int height = std::max(height_, size.height());
    const int stride = (width + 63) / 64;
    // Copied row by row, because a new stride moves the start of each row after the first.
    std::vector<std::uint64_t> bits(std::size_t(stride) * height, 0);
    for (int y = 0; y < height_; ++y)
        std::copy_n(bits_.begin() + std::size_t(y) * stride_, stride_,
                    bits.begin() + std::size_t(y) * stride);
    bits_.swap(bits);
    width_ = width;
    height_ = height;
    stride_ = stride;
}

std::int64_t ShapeCopy::update(const QImage& image, QRect rect, QRgb key, ShapeDelta& delta) {
    // Clipping to the window also keeps scan() inside bits_, which covers at least window_.
    rect &= image.rect() & QRect(QPoint(0, 0), window_);
    if (rect.isEmpty()) return 0;
    const std::uint32_t rgb = key & 0xFFFFFFu;
    // The delta may already hold rectangles of earlier updates, so a change is detected by growth
    // of the count and not by the lists being non-empty.
    const std::size_t before = delta.added.size() + delta.removed.size();
    if (isXrgb32(image.format())) {
        scan(
            rect, rgb,
            [&](int y) {
                return reinterpret_cast<const std::uint32_t*>(image.constScanLine(y)) + rect.left();
            },
            delta);
    } else {
        // Only the clipped part is converted, so its row 0 is the image's row rect.top().
        const QImage converted = image.copy(rect).convertToFormat(QImage::Format_RGB32);
        scan(
            rect, rgb,
            [&](int y) {
                return reinterpret_cast<const std::uint32_t*>(
                    converted.constScanLine(y - rect.top()));
            },
            delta);
    }
    if (delta.added.size() + delta.removed.size() != before) default_ = false;
    // The number of pixels compared, whether or not they changed.
    return std::int64_t(rect.width()) * rect.height();
}

template <typename Row>
void ShapeCopy::scan(QRect rect, std::uint32_t key, Row row, ShapeDelta& delta) {
    RunMerger added(delta.added);
    RunMerger removed(delta.removed);
    const int end = rect.right() + 1;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const std::uint32_t* pixels = row(y);  // pixels[0] is at rect.left()
        std::uint64_t* bits = &bits_[std::size_t(y) * stride_];
        added.beginRow(y);
        removed.beginRow(y);
        for (int x = rect.left(); x < end;) {
            const int word = x >> 6;
            const int first = x & 63;
            // Steps to the next word border or the end of the rect. For x from 70 to 200 the
            // counts are 58, 64 and 8.
            const int count = std::min(64 - first, end - x);
            const std::uint32_t* p = pixels + (x - rect.left());
            std::uint64_t fresh = 0;
            // The fast path reads 64 pixels at once, so it is taken only when the whole word lies
            // in the rect. Partial words go pixel by pixel, which avoids reading beyond the row.
            if (count == 64) {
                fresh = opaqueBits64(p, key);
            } else {
                for (int i = 0; i < count; ++i)
                    fresh |= std::uint64_t((p[i] & 0xFFFFFFu) != key) << (first + i);
            }
            // Limits the comparison to the rect, so the word's other bits stay as they were. A
            // count of 64 is handled apart because a shift by 64 is undefined.
            const std::uint64_t mask =
                count == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << count) - 1) << first;
            // With old bits 1100 and fresh bits 1010, changed is 0110: bit 1 is added, bit 2
            // removed, and the flip below leaves 1010.
            const std::uint64_t changed = (bits[word] & mask) ^ fresh;
            if (changed) {
                bits[word] ^= changed;
                added.addBits(word * 64, fresh & changed);
                removed.addBits(word * 64, ~fresh & changed);
            }
            x += count;
        }
        added.endRow();
        removed.endRow();
    }
    added.finish();
    removed.finish();
}

// --- ShapeLink ---------------------------------------------------------------

ShapeLink::ShapeLink(xcb_connection_t* connection) : connection_(connection) {
    if (!connection_) return;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection_, &xcb_shape_id);
    usable_ = shape && shape->present;
    if (!usable_) {
        WarnColorKey("the X server has no SHAPE extension; the key is not applied", XCB_NONE);
        return;
    }
    // A ShapeRectangles request has 4 words of header and 2 per rectangle. It
    // stays within the plain length limit: sent as a big request, the server
    // (Xvfb 21) takes it without an error and makes the shape empty.
    const std::uint32_t words = xcb_get_setup(connection_)->maximum_request_length;
    // A limit of 65535 words allows 32765 rectangles in one request.
    maxRectangles_ = words > 4 ? (words - 4) / 2 : 1;
}

ShapeLink::~ShapeLink() {
    if (!connection_) return;
    // Reports the errors that have already arrived, then has xcb drop the remaining answers, so
    // that closing does not wait for the server.
    collect(false);
    for (const Pending& pending : pending_) xcb_discard_reply(connection_, pending.sequence);
}

void ShapeLink::adopt(xcb_window_t window) {
    if (!usable_) return;
    // Both requests go out before either answer is awaited, which saves a round trip.
    const auto attributesCookie = xcb_get_window_attributes(connection_, window);
    const auto geometryCookie = xcb_get_geometry(connection_, window);
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(connection_, attributesCookie, &error);
    if (!attributes) {
        WarnColorKey("cannot read the window's attributes", window, error);
        std::free(error);
        // The second request is already sent; its answer must be dropped or xcb would keep it
        // queued.
        xcb_discard_reply(connection_, geometryCookie.sequence);
        return;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, geometryCookie, &error);
    if (!geometry) {
        WarnColorKey("cannot read the window's geometry", window, error);
        std::free(error);
        std::free(attributes);
        return;
    }
    const xcb_screen_t* screen = nullptr;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(connection_)); it.rem;
         xcb_screen_next(&it))
        if (it.data->root == geometry->root) screen = it.data;
    if (screen && attributes->colormap != screen->default_colormap) {
        // X accepts a colormap only for a window of the same visual, so the screen's default one
        // can be set only where the window uses the root's visual.
        if (attributes->visual != screen->root_visual) {
            WarnColorKey(
                "keeping the window's own colormap, its visual is not the screen's default; "
                "keyed-out pixels may show black",
                window);
        } else {
            const std::uint32_t colormap = screen->default_colormap;
            track(xcb_change_window_attributes_checked(connection_, window, XCB_CW_COLORMAP,
                                                       &colormap),
                  "cannot set the screen's default colormap", window);
        }
    }
    std::free(geometry);
    std::free(attributes);
}

int ShapeLink::combine(xcb_window_t window, xcb_shape_so_t op,
                       const std::vector<xcb_rectangle_t>& rects) {
    if (!usable_ || rects.empty()) return 0;
    // Picks up errors of earlier requests that have arrived by now, without waiting.
    collect(false);
    const char* what =
        op == XCB_SHAPE_SO_UNION ? "cannot add to the shape" : "cannot take from the shape";
    int sent = 0;
    // Splits a long list over several requests: with room for 32765 each, 70000 rectangles go out
    // as 32765, 32765 and 4470, and 3 is returned.
    for (std::size_t first = 0; first < rects.size(); first += maxRectangles_) {
        const auto count =
            static_cast<std::uint32_t>(std::min<std::size_t>(maxRectangles_, rects.size() - first));
        // Declared unsorted because RunMerger writes a rectangle out when it stops growing, so a
        // tall one can follow others that start lower.
        track(xcb_shape_rectangles_checked(connection_, op, XCB_SHAPE_SK_BOUNDING,
                                           XCB_CLIP_ORDERING_UNSORTED, window, 0, 0, count,
                                           rects.data() + first),
              what, window);
        ++sent;
    }
    return sent;
}

int ShapeLink::reset(xcb_window_t window) {
    if (!usable_) return 0;
    // Setting the mask to none removes the bounding shape, and the window is its full rectangle
    // again.
    track(xcb_shape_mask_checked(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0,
                                 XCB_NONE),
          "cannot restore the default shape", window);
    return 1;
}

void ShapeLink::flush() {
    if (connection_) xcb_flush(connection_);
}

void ShapeLink::track(xcb_void_cookie_t cookie, const char* what, xcb_window_t window) {
    // xcb gives sequence 0 when the connection has failed; there is no answer to wait for, so it
    // is not queued.
    if (!cookie.sequence) {
        WarnColorKey("the X connection is broken", window);
        return;
    }
    pending_.push_back({cookie.sequence, what, window});
    if (pending_.size() > kMaxPending) collect(true);
}

// Reports the errors of the checked requests that have been answered, oldest
// first, stopping at the first one still unanswered; with `wait`, waits for
// all of them.
void ShapeLink::collect(bool wait) {
    std::size_t done = 0;
    for (; done < pending_.size(); ++done) {
        const Pending& pending = pending_[done];
        xcb_generic_error_t* error = nullptr;
        if (wait) {
            // Blocks until the server has answered this request; null means it succeeded.
            error = xcb_request_check(connection_, xcb_void_cookie_t{pending.sequence});
        } else {
            void* reply = nullptr;
            // A zero result means no answer yet. Later requests are answered later still, so the
            // loop can stop here; a request that succeeded gives neither reply nor error.
            if (!xcb_poll_for_reply(connection_, pending.sequence, &reply, &error)) break;
            std::free(reply);
        }
        if (error) WarnColorKey(pending.what, pending.window, error);
        std::free(error);
    }
    // Removes the settled entries in one go, leaving the first unanswered one at the front.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(done));
}

}  // namespace win32
