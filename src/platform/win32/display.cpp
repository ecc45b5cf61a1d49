/*
 * Reads screen pixels into 32-bit images and answers capability queries, from a stored image or
 * from the X root window. A read first offers itself to readWhole, which lets the server write
 * directly into a bitmap's own segment; when that declines, readInto clips the area, blackens what
 * lies outside and hands the rest to copyScreen. On X11 copyScreen tries a scratch shared segment,
 * then a plain GetImage, then black. Flags such as shmAvailable_ and render_.usable are lowered
 * when the server refuses something, so later reads skip that route. Segments under bitmaps move
 * between a leased and a free list, and the object holding those lists stays alive until the last
 * image over one of them is gone.
 */
#include "platform/win32/display.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/uio.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win32/picture.h"
#include "platform/win32/x11_connection.h"

namespace win32 {
namespace {

constexpr QRgb Black = 0xFF000000;
constexpr int BaseRasterCaps =
    RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;

// Expects a rect inside the target. QRect's right() and bottom() are inclusive, hence the <= and
// the + 1; an empty rect writes nothing.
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
    // For 19 pixels the vector loop takes two groups of 8 and the second loop the last 3. Each
    // group is loaded fully before it is stored, so source and target may be the same memory, as
    // readWhole needs.
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Lanes lanes;
        // memcpy puts no alignment demand on either pointer, which a direct load through a vector
        // pointer would.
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
    // A zero mask would give a shift of 32 and a maximum of 0, so the lines below would divide by
    // zero.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t max = mask >> shift;
    // With mask 0xF800 the shift is 11 and the maximum 31, so a field of 31 gives 255 and one of
    // 16 gives 16 * 255 / 31 = 131. The product fits 32 bits for masks up to 24 bits wide.
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

void Display::readInto(const QRect& area, QImage& target, QPoint at) {
    // The shortcut is tried before any clipping because it needs the area and the target to match
    // exactly. It may leave partial pixels behind when it returns false; the code below then
    // overwrites the whole target.
    if (at == QPoint(0, 0) && area.size() == target.size() && readWhole(area, target)) return;
    // Where the area lands in the target, and the part of the area that does.
    const QRect landing = QRect(at, area.size()) & target.rect();
    if (landing.isEmpty()) return;
    // Shifts the clipped landing back to screen coordinates. An area of 100x50 at (-10, 0) read to
    // (0, 0) keeps wanted at x = -10, onScreen becomes 90 wide from x = 0, and the copy starts at
    // target x = 0 - (-10) + 0 = 10.
    const QRect wanted = landing.translated(area.topLeft() - at);
    const QRect onScreen = wanted & QRect(QPoint(0, 0), size());
    // Black goes in before the copy, which then overwrites the part that is on the screen. A read
    // wholly on the screen skips this pass.
    if (onScreen != wanted) fillBlack(target, landing);
    if (!onScreen.isEmpty())
        copyScreen(onScreen, target, onScreen.topLeft() - area.topLeft() + at);
}

QImage Display::read(const QRect& area) {
    // The new image's memory is uninitialised; readInto writes every pixel of it, since area and
    // image have the same size.
    QImage image(area.size(), QImage::Format_RGB32);
    readInto(area, image, {0, 0});
    return image;
}

int Display::deviceCaps(int index) const {
    switch (index) {
        // size() is virtual and on X11 asks the server, so this answer and the next each cost a
        // round trip there and follow a change of the screen's size.
        case HORZRES: return size().width();
        case VERTRES: return size().height();
        case BITSPIXEL: return format().bitsPerPixel;
        case PLANES: return 1;
        // The palette bit is independent of the palette size: a format may report 256 entries here
        // and still lack RC_PALETTE.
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
    // Goes through setPixels so that the constructor's image gets the same conversion as later
    // ones.
    setPixels(std::move(pixels));
}

void SimulatedDisplay::setPixels(QImage pixels) {
    // copyScreen copies rows as raw 4-byte pixels, so the stored image must have this format
    // whatever the caller passed.
    pixels_ = pixels.convertToFormat(QImage::Format_RGB32);
}

SystemPalette SimulatedDisplay::defaultPalette() {
    SystemPalette palette{};
    for (int i = 0; i < 256; ++i) {
        // The index holds red in its top three bits, green in the next three and blue in the low
        // two. Index 181 is 101 101 01 in binary, giving red and green 5 * 255 / 7 = 182 and blue
        // 1 * 255 / 3 = 85. The largest field values reach exactly 255.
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
    // Reached only by a mode_ value outside the enumerators; the answer is then the default 32-bit
    // format without a palette.
    return {};
}

// Relies on readInto having clipped the area to size() and the landing to the target; neither is
// checked here.
void SimulatedDisplay::copyScreen(const QRect& area, QImage& target, QPoint at) {
    const std::size_t rowBytes = static_cast<std::size_t>(area.width()) * 4;
    for (int row = 0; row < area.height(); ++row) {
        std::memcpy(target.scanLine(at.y() + row) + at.x() * 4,
                    pixels_.constScanLine(area.y() + row) + area.x() * 4, rowBytes);
    }
}

// ---- X11 display -----------------------------------------------------------

namespace {

// Bitmaps smaller than this keep ordinary memory: a segment each is not worth
// its attach.
constexpr std::size_t MinSharedBitmapBytes = std::size_t(1) << 16;
// Freed bitmap segments kept for reuse.
constexpr std::size_t MaxFreeSegments = 2;

// Whether requests on `connection` still reach the server: once the
// application has gone its connection is closed, and the server has freed
// what it held for us.
bool connected(xcb_connection_t* connection) {
    // The pointers are compared first, so that a connection already closed is never passed to xcb.
    return X11Connection() == connection && !xcb_connection_has_error(connection);
}

// RENDER requests, written out here since the project links no xcb-render.
// They go out as raw requests with the extension's major opcode; each begins
// with the request header, whose length xcb_send_request fills in.
namespace render {

constexpr std::uint8_t QueryVersion = 0;
constexpr std::uint8_t QueryPictFormats = 1;
constexpr std::uint8_t CreatePicture = 4;
constexpr std::uint8_t FreePicture = 7;
constexpr std::uint8_t Composite = 8;
constexpr std::uint8_t PictOpSrc = 1;
constexpr std::uint32_t CPSubwindowMode = 1u << 8;
constexpr std::uint32_t ClipByChildren = 0;
constexpr std::uint32_t IncludeInferiors = 1;

struct Header {
    std::uint8_t major;
    std::uint8_t minor;
    std::uint16_t length = 0;
};

// askRender waits for the reply to this but does not read the version in it.
struct QueryVersionRequest {
    Header header;
    std::uint32_t clientMajor = 0, clientMinor = 11;
};

// valueMask has a single bit set by createPicture, so exactly one value follows it. Each further
// bit would need a further value, in ascending bit order.
struct CreatePictureRequest {
    Header header;
    std::uint32_t picture, drawable, format, valueMask, value;
};

struct FreePictureRequest {
    Header header;
    std::uint32_t picture;
};

struct CompositeRequest {
    Header header;
    std::uint8_t op;
    std::uint8_t pad[3];
    std::uint32_t source, mask, target;
    std::int16_t sourceX, sourceY, maskX, maskY, targetX, targetY;
    std::uint16_t width, height;
};
// The struct's bytes go to the server as they lie in memory, so padding inserted by the compiler
// would shift the fields: 4 header, 4 operator and pad, 12 ids, 12 coordinates and 4 size make 36.
static_assert(sizeof(CompositeRequest) == 36);

// Sends the request struct as one block and returns its sequence number, which callers wrap in a
// cookie or wait on. `reply` must match the request, since xcb uses it to decide whether to expect
// an answer.
template <class Request>
unsigned send(xcb_connection_t* c, Request& request, bool reply, int flags) {
    // A core request to xcb: it sets byte 0, the header holds the minor opcode.
    const xcb_protocol_request_t protocol = {1, nullptr, request.header.major,
                                             static_cast<std::uint8_t>(reply ? 0 : 1)};
    // xcb_send_request uses the two entries in front of the vector it is given for itself, so the
    // request sits in the third.
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    return xcb_send_request(c, flags, parts + 2, &protocol);
}

// Subwindow mode matters for window pictures only: IncludeInferiors reads
// what the children show.
xcb_void_cookie_t createPicture(xcb_connection_t* c, std::uint8_t major, std::uint32_t picture,
                                std::uint32_t drawable, std::uint32_t format,
                                std::uint32_t subwindowMode) {
    CreatePictureRequest request{
        {major, CreatePicture}, picture, drawable, format, CPSubwindowMode, subwindowMode};
    return {send(c, request, false, XCB_REQUEST_CHECKED)};
}

xcb_void_cookie_t freePicture(xcb_connection_t* c, std::uint8_t major, std::uint32_t picture) {
    FreePictureRequest request{{major, FreePicture}, picture};
    return {send(c, request, false, XCB_REQUEST_CHECKED)};
}

// A field of a reply (in this client's byte order) at `offset`.
template <class T>
T field(const std::uint8_t* reply, std::size_t offset) {
    // Copied rather than cast, because the offset need not be aligned for T and the buffer is
    // plain bytes.
    T value;
    std::memcpy(&value, reply + offset, sizeof value);
    return value;
}

struct Formats {
    std::uint32_t argb = 0;  // a8r8g8b8
    std::uint32_t root = 0;  // the root visual's
};

// The two formats from a QueryPictFormats reply; 0 for one not there.
Formats findFormats(const std::uint8_t* reply, std::uint32_t rootVisual) {
    Formats found;
    // The reply's length field counts 4-byte units beyond the first 32 bytes, so a length of 100
    // puts the end at 432. Each loop checks a record against this end before reading it, whatever
    // the counts claim.
    const std::size_t end = 32 + std::size_t(field<std::uint32_t>(reply, 4)) * 4;
    const std::uint32_t formats = field<std::uint32_t>(reply, 8);
    const std::uint32_t screens = field<std::uint32_t>(reply, 12);
    std::size_t at = 32;
    for (std::uint32_t i = 0; i < formats && at + 28 <= end; ++i, at += 28) {
        const std::uint8_t* f = reply + at;
        std::uint16_t direct[8];  // shift and mask of red, green, blue, alpha
        std::memcpy(direct, f + 8, sizeof direct);
        // Type 1 is a direct-colour format and f[5] its depth. The shifts 16, 8, 0 and 24 with
        // 8-bit masks match how QRgb packs its channels, so composited pixels need no conversion.
        const bool argb = f[4] == 1 && f[5] == 32 && direct[0] == 16 && direct[1] == 0xFF &&
                          direct[2] == 8 && direct[3] == 0xFF && direct[4] == 0 &&
                          direct[5] == 0xFF && direct[6] == 24 && direct[7] == 0xFF;
        if (argb && !found.argb) found.argb = field<std::uint32_t>(f, 0);
    }
    // Each screen and each depth starts with an 8-byte head, and each visual is an 8-byte pair of
    // visual id and format id.
    for (std::uint32_t s = 0; s < screens && at + 8 <= end; ++s) {
        const std::uint32_t depths = field<std::uint32_t>(reply, at);
        at += 8;
        for (std::uint32_t d = 0; d < depths && at + 8 <= end; ++d) {
            const std::uint16_t visuals = field<std::uint16_t>(reply, at + 2);
            at += 8;
            for (std::uint16_t v = 0; v < visuals && at + 8 <= end; ++v, at += 8) {
                if (field<std::uint32_t>(reply, at) == rootVisual)
                    found.root = field<std::uint32_t>(reply, at + 4);
            }
        }
    }
    return found;
}

}  // namespace render

}  // namespace

// Owns the bitmap segments and is held jointly by the display and by a Lease for each live image.
// mutex_ guards closed_ and both lists. attach, release and detachFromServer take no lock, which
// is why close and giveBack can call release while holding it.
class X11Display::Segments {
public:
    Segments(xcb_connection_t* connection, std::uint8_t renderMajor)
        : connection_(connection), renderMajor_(renderMajor) {}

    // Maps a new segment of `bytes` and attaches it to the server, checked;
    // with `pixmap` also a depth-32 shared pixmap of that size over it, drawn
    // through `pictureFormat`, where the server makes one. `refused` tells a
    // server that cannot share memory with this client.
    std::optional<Segment> attach(std::size_t bytes, QSize pixmap, std::uint32_t drawable,
                                  std::uint32_t pictureFormat, bool& refused) const;
    // Detaches a segment from the server, where it still has it, and unmaps it.
    void release(const Segment& segment) const;

    // A freed segment for a bitmap of `size`, leased again; none when no
    // segment of that size is free.
    std::optional<Segment> reuse(QSize size);
    // Enters a freshly attached segment in the leased list; it must happen before imageOver, whose
    // cleanup looks the segment up there.
    void lease(const Segment& segment);
    std::optional<Segment> leasedAt(const void* address) const;
    // The display goes: frees what is free and detaches leased segments from
    // the server; their images unmap them when they go.
    void close();

    std::size_t leased() const;
    std::size_t free() const;

    // An image over a leased segment, which comes back when the image's last
    // copy goes; null when QImage refuses the memory.
    static QImage imageOver(const std::shared_ptr<Segments>& segments, const Segment& segment);

private:
    // The shared pointer keeps the lists and their mutex alive for an image that outlives the
    // display.
    struct Lease {
        std::shared_ptr<Segments> segments;
        const void* address;
    };
    // Has the plain function signature QImage's cleanup hook takes; the void pointer is the Lease
    // made in imageOver.
    static void imageGone(void* lease);
    void giveBack(const void* address);
    void detachFromServer(const Segment& segment) const;

    xcb_connection_t* connection_;
    std::uint8_t renderMajor_;
    // Images may go on any thread.
    mutable std::mutex mutex_;
    // Once set, a returning segment is unmapped at once instead of being kept, because nobody will
    // ask for it again.
    bool closed_ = false;
    std::vector<Segment> leased_;
    // Oldest first, since giveBack appends at the end and evicts from the front.
    std::vector<Segment> free_;
};

// Creates the segment, maps it here, then sends the attach and, if wanted, the pixmap and picture
// requests without waiting between them. The id is removed only after the attach has been
// answered, because the server finds the segment by that id. A local failure returns nothing with
// `refused` still false, so the caller may try again later.
std::optional<X11Display::Segment> X11Display::Segments::attach(std::size_t bytes, QSize pixmap,
                                                               std::uint32_t drawable,
                                                               std::uint32_t pictureFormat,
                                                               bool& refused) const {
    refused = false;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return std::nullopt;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        // Without this the segment would stay in the system after the process ends, as nothing is
        // attached to it.
        shmctl(id, IPC_RMID, nullptr);
        return std::nullopt;
    }
    Segment segment{xcb_generate_id(connection_), address, bytes, pixmap, 0, 0};
    const xcb_void_cookie_t attached =
        xcb_shm_attach_checked(connection_, segment.seg, static_cast<std::uint32_t>(id), 0);
    xcb_void_cookie_t pixmapMade{}, pictureMade{};
    // A major opcode of 0 stands for no usable RENDER. The ids below are then not generated and
    // stay 0, which tells the other methods there is nothing to free or compose into.
    const bool withPixmap = !pixmap.isEmpty() && renderMajor_ != 0;
    if (withPixmap) {
        segment.pixmap = xcb_generate_id(connection_);
        segment.picture = xcb_generate_id(connection_);
        // The pixmap starts at offset 0 of the segment, so its first pixel is the image's first
        // pixel.
        pixmapMade = xcb_shm_create_pixmap_checked(
            connection_, segment.pixmap, drawable, static_cast<std::uint16_t>(pixmap.width()),
            static_cast<std::uint16_t>(pixmap.height()), 32, segment.seg, 0);
        pictureMade = render::createPicture(connection_, renderMajor_, segment.picture,
                                            segment.pixmap, pictureFormat,
                                            render::ClipByChildren);
    }
    // One round trip answers all three.
    xcb_generic_error_t* error = xcb_request_check(connection_, attached);
    // Marked for removal now: the kernel frees it once both sides detach.
    shmctl(id, IPC_RMID, nullptr);
    // With the attach refused, the requests built on the segment fail too. Their errors are
    // collected and dropped here, since xcb would otherwise hold on to the answers of checked
    // requests.
    if (error) {
        std::free(error);
        if (withPixmap) {
            std::free(xcb_request_check(connection_, pixmapMade));
            std::free(xcb_request_check(connection_, pictureMade));
        }
        shmdt(address);
        refused = true;
        return std::nullopt;
    }
    if (withPixmap) {
        xcb_generic_error_t* pixmapError = xcb_request_check(connection_, pixmapMade);
        xcb_generic_error_t* pictureError = xcb_request_check(connection_, pictureMade);
        // A failed pixmap makes the picture fail as well, so the only object that can be left over
        // is a pixmap whose picture was refused; that one is freed. Both ids become 0 together, so
        // a segment has either both or neither.
        if (pixmapError || pictureError) {
            // The segment still serves GetImage.
            if (!pixmapError)
                xcb_discard_reply(connection_,
                                  xcb_free_pixmap_checked(connection_, segment.pixmap).sequence);
            segment.pixmap = 0;
            segment.picture = 0;
        }
        std::free(pixmapError);
        std::free(pictureError);
    }
    return segment;
}

// Ends the server's use of the segment but leaves the mapping here intact, so an image over it can
// still be read. The requests are checked and their answers discarded, which keeps a failure out
// of the event queue Qt reads. The flush sends them even if no other request follows.
void X11Display::Segments::detachFromServer(const Segment& segment) const {
    if (segment.picture)
        xcb_discard_reply(connection_,
                          render::freePicture(connection_, renderMajor_, segment.picture).sequence);
    if (segment.pixmap)
        xcb_discard_reply(connection_,
                          xcb_free_pixmap_checked(connection_, segment.pixmap).sequence);
    xcb_discard_reply(connection_, xcb_shm_detach_checked(connection_, segment.seg).sequence);
    xcb_flush(connection_);
}

void X11Display::Segments::release(const Segment& segment) const {
    // Without a live connection the server has already dropped its side, and only the local
    // mapping is left to undo.
    if (connected(connection_)) detachFromServer(segment);
    shmdt(segment.address);
}

std::optional<X11Display::Segment> X11Display::Segments::reuse(QSize size) {
    const std::lock_guard lock(mutex_);
    // The size must match exactly, not merely fit: the shared pixmap and the image's row length
    // were made for it. A 200x100 segment does not serve a 100x200 bitmap, although the byte
    // counts agree.
    const auto found = std::find_if(free_.begin(), free_.end(),
                                    [&](const Segment& s) { return s.size == size; });
    if (found == free_.end()) return std::nullopt;
    // Copied before the erase, which invalidates the iterator. Both lists change under one lock,
    // so no other thread sees the segment in neither.
    const Segment segment = *found;
    free_.erase(found);
    leased_.push_back(segment);
    return segment;
}

void X11Display::Segments::lease(const Segment& segment) {
    const std::lock_guard lock(mutex_);
    leased_.push_back(segment);
}

// Finds the segment by the exact start of an image's pixels, so an image that begins inside a
// segment is not recognised.
std::optional<X11Display::Segment> X11Display::Segments::leasedAt(const void* address) const {
    const std::lock_guard lock(mutex_);
    for (const Segment& segment : leased_)
        if (segment.address == address) return segment;
    return std::nullopt;
}

void X11Display::Segments::close() {
    const std::lock_guard lock(mutex_);
    // Leased segments stay in the list after this, so that giveBack can still find and unmap each
    // one when its image goes.
    closed_ = true;
    for (const Segment& segment : free_) release(segment);
    free_.clear();
    if (connected(connection_))
        for (const Segment& segment : leased_) detachFromServer(segment);
}

std::size_t X11Display::Segments::leased() const {
    const std::lock_guard lock(mutex_);
    return leased_.size();
}

std::size_t X11Display::Segments::free() const {
    const std::lock_guard lock(mutex_);
    return free_.size();
}

QImage X11Display::Segments::imageOver(const std::shared_ptr<Segments>& segments,
                                       const Segment& segment) {
    // Owned by the image from here on: imageGone deletes it when Qt drops the last copy of the
    // pixels.
    auto* lease = new Lease{segments, segment.address};
    QImage image(static_cast<uchar*>(segment.address), segment.size.width(),
                 segment.size.height(), qsizetype(segment.size.width()) * 4,
                 QImage::Format_RGB32, &Segments::imageGone, lease);
    // A null image has no data whose end would trigger the cleanup, so it is run by hand; this
    // returns the segment and deletes the lease.
    if (image.isNull()) imageGone(lease);
    return image;
}

void X11Display::Segments::imageGone(void* info) {
    // The lease is destroyed after giveBack has returned and unlocked. It may hold the last
    // reference to the Segments, whose mutex must not be destroyed while locked.
    const std::unique_ptr<Lease> lease(static_cast<Lease*>(info));
    lease->segments->giveBack(lease->address);
}

void X11Display::Segments::giveBack(const void* address) {
    const std::lock_guard lock(mutex_);
    const auto found = std::find_if(leased_.begin(), leased_.end(),
                                    [&](const Segment& s) { return s.address == address; });
    if (found == leased_.end()) return;
    const Segment segment = *found;
    leased_.erase(found);
    // closed_ is tested first, so after the display has gone the connection is not consulted.
    if (closed_ || !connected(connection_)) {
        // The server has let go of it already.
        shmdt(segment.address);
        return;
    }
    free_.push_back(segment);
    // With two segments kept, a third one returning makes the list 3 long for a moment, and the
    // one freed longest ago is released.
    if (free_.size() > MaxFreeSegments) {
        release(free_.front());
        free_.erase(free_.begin());
    }
}

std::unique_ptr<X11Display> X11Display::open() {
    xcb_connection_t* connection = X11Connection();
    const xcb_screen_t* screen = X11DefaultScreen();
    // The pointers are tested before the error query, which needs a real connection.
    if (!connection || !screen || xcb_connection_has_error(connection)) return nullptr;
    return std::unique_ptr<X11Display>(new X11Display(connection, screen));
}

// Collects what cannot change during the connection: the root's pixel layout, then MIT-SHM, then
// RENDER. The order matters, as the RENDER step depends on the layout and on the server's answer
// about shared pixmaps.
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
        // Rows of such a pixmap are exactly width * 4 bytes, the row length of the images laid
        // over the same memory. Another layout would make server and client disagree about where a
        // row starts.
        if (f.data->depth == 32)
            argbPixmaps_ = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            // The channel masks belong to the visual, not to the depth, so the root's visual is
            // searched for among all depths of the screen.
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
        if (shmAvailable_ && version->shared_pixmaps && argbPixmaps_ && nativeLayout())
            askRender(screen->root_visual);
        std::free(version);
    }
    // Made after askRender, since the opcode is passed by value. It is made even without shared
    // memory, because the destructor and the counters use it without a null test.
    segments_ = std::make_shared<Segments>(connection_, render_.usable ? render_.major : 0);
}

// Each early return leaves render_.usable false, which keeps reads on the other routes. The flag
// is set last, once the formats and the root picture exist.
void X11Display::askRender(std::uint32_t rootVisual) {
    static constexpr char Name[] = "RENDER";
    xcb_query_extension_reply_t* extension = xcb_query_extension_reply(
        connection_, xcb_query_extension(connection_, sizeof Name - 1, Name), nullptr);
    if (!extension || !extension->present) {
        std::free(extension);
        return;
    }
    render_.major = extension->major_opcode;
    std::free(extension);

    render::QueryVersionRequest version{{render_.major, render::QueryVersion}};
    // Both requests are sent before either answer is awaited, so they share one round trip.
    const unsigned versionAsked = render::send(connection_, version, true, 0);
    struct {
        render::Header header;
    } formats{{render_.major, render::QueryPictFormats}};
    const unsigned formatsAsked = render::send(connection_, formats, true, 0);
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_wait_for_reply(connection_, versionAsked, &error));
    std::free(error);
    error = nullptr;
    auto* reply = static_cast<std::uint8_t*>(xcb_wait_for_reply(connection_, formatsAsked, &error));
    std::free(error);
    if (!reply) return;
    const render::Formats found = render::findFormats(reply, rootVisual);
    std::free(reply);
    if (!found.argb || !found.root) return;

    render_.argbFormat = found.argb;
    render_.rootPicture = xcb_generate_id(connection_);
    error = xcb_request_check(
        connection_, render::createPicture(connection_, render_.major, render_.rootPicture, root_,
                                           found.root, render::IncludeInferiors));
    if (error) {
        std::free(error);
        // The destructor frees any picture whose id is not 0, so an id the server rejected must
        // not remain.
        render_.rootPicture = 0;
        return;
    }
    render_.usable = true;
}

X11Display::~X11Display() {
    // The scratch segment is in neither list of Segments, so close() would not release it.
    if (scratch_.address) segments_->release(scratch_);
    // Tests the picture rather than `usable`, which a failed read may have cleared while the
    // picture still exists.
    if (render_.rootPicture && connected(connection_)) {
        xcb_discard_reply(connection_,
                          render::freePicture(connection_, render_.major, render_.rootPicture)
                              .sequence);
        xcb_flush(connection_);
    }
    segments_->close();
}

QSize X11Display::size() const {
    // Asked anew on each call, at the cost of a round trip, so that a resized screen is noticed.
    // Without an answer the result is an invalid QSize.
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr);
    if (!geometry) return {};
    const QSize size(geometry->width, geometry->height);
    std::free(geometry);
    return size;
}

std::size_t X11Display::bitmapSegments() const { return segments_->leased(); }
std::size_t X11Display::freeSegments() const { return segments_->free(); }

// True when a pixel in the server's memory is a QRgb apart from its undefined top byte. Only then
// can bitmaps share memory with the server, and convert can copy whole rows.
bool X11Display::nativeLayout() const {
    return layout_.bitsPerPixel == 32 &&
           layout_.lsbFirst == (std::endian::native == std::endian::little) &&
           layout_.red == 0xFF0000 && layout_.green == 0xFF00 && layout_.blue == 0xFF;
}

BitmapMemory X11Display::bitmapMemory(QSize size) {
    // 128x128 gives 65536 bytes and just reaches the minimum, while 127x128 gives 65024 and is
    // turned down. Negative sides would wrap around here, but isEmpty() below rejects them.
    const std::size_t bytes = std::size_t(size.width()) * std::size_t(size.height()) * 4;
    // The 65535 limit per side comes from the 16-bit sizes in the X requests. The INT_MAX limit
    // keeps width * height within an int where readWhole multiplies them.
    if (!shmAvailable_ || !shmAllowed_ || !nativeLayout() || size.isEmpty() ||
        bytes < MinSharedBitmapBytes || bytes > INT_MAX || size.width() > UINT16_MAX ||
        size.height() > UINT16_MAX || xcb_connection_has_error(connection_))
        return {};
    // The pixels of the earlier bitmap are still there, which the `true` tells the caller, who
    // must clear them if zeros are needed.
    if (std::optional<Segment> reused = segments_->reuse(size))
        return {Segments::imageOver(segments_, *reused), true};
    bool refused = false;
    std::optional<Segment> made = segments_->attach(
        bytes, render_.usable ? size : QSize(), root_, render_.argbFormat, refused);
    // Only a refusal by the server is remembered for good; a local shortage of segments lets the
    // next bitmap try again.
    if (refused) shmAvailable_ = false;
    if (!made) return {};
    // A server that makes no shared pixmap makes none later either.
    if (!made->picture) render_.usable = false;
    segments_->lease(*made);
    // A new segment reads as zeros, as calloc'd memory does.
    return {Segments::imageOver(segments_, *made), false};
}

bool X11Display::readWhole(const QRect& area, QImage& target) {
    // Only memory no other image shares: the server writes it behind Qt's back.
    if (!shmAvailable_ || !shmAllowed_ || !target.isDetached() ||
        xcb_connection_has_error(connection_))
        return false;
    // constBits() is used because it never detaches, so the address is that of the memory the
    // image was made over.
    const std::optional<Segment> segment = segments_->leasedAt(target.constBits());
    // The server writes rows of width * 4 bytes without gaps, so an image with other dimensions or
    // row length over the same address would be filled wrongly.
    if (!segment || segment->size != target.size() ||
        target.bytesPerLine() != qsizetype(target.width()) * 4)
        return false;
    const auto x = static_cast<std::int16_t>(area.x());
    const auto y = static_cast<std::int16_t>(area.y());
    const auto width = static_cast<std::uint16_t>(area.width());
    const auto height = static_cast<std::uint16_t>(area.height());

    // The read goes out before the question of the screen's size, so that one
    // round trip answers both. A read that turns out to reach past the screen
    // is written over by the usual path.
    const bool compose = segment->picture && render_.usable && pixmapsAllowed_;
    xcb_void_cookie_t composed{};
    xcb_shm_get_image_cookie_t copied{};
    if (compose) {
        // The server copies the root into the shared pixmap, with the padding
        // byte 0xFF that a8r8g8b8 gives it: one pass, nothing to convert here.
        render::CompositeRequest request{{render_.major, render::Composite},
                                         render::PictOpSrc, {}, render_.rootPicture, 0,
                                         segment->picture, x, y, 0, 0, 0, 0, width, height};
        composed = {render::send(connection_, request, false, XCB_REQUEST_CHECKED)};
    } else {
        copied = xcb_shm_get_image(connection_, root_, x, y, width, height, ~0u,
                                   XCB_IMAGE_FORMAT_Z_PIXMAP, segment->seg, 0);
    }
    // size() waits for a reply to a request sent after the read, so the server has dealt with the
    // read by the time it returns.
    const QRect screen(QPoint(0, 0), size());
    xcb_generic_error_t* error = nullptr;
    if (compose) {
        error = xcb_request_check(connection_, composed);
        // Given up for all later reads; this one returns false below and is done again by
        // copyScreen.
        if (error) render_.usable = false;
    } else {
        std::free(xcb_shm_get_image_reply(connection_, copied, &error));
    }
    const bool read = !error;
    std::free(error);
    // A composite that reaches past the root can succeed without an error, so the bounds are
    // checked separately. The usual path then also supplies the black outside.
    if (!read || !screen.contains(area)) return false;
    if (!compose) {
        // bits() does not move the pixels here, as the image was found detached above. Source and
        // target are the same memory, and only the padding bytes change.
        auto* pixels = reinterpret_cast<QRgb*>(target.bits());
        copyOpaque(reinterpret_cast<const std::uint8_t*>(pixels), pixels,
                   target.width() * target.height());
    }
    lastRead_ = compose ? ReadPath::SharedPixmap : ReadPath::BitmapSegment;
    return true;
}

void X11Display::copyScreen(const QRect& area, QImage& target, QPoint at) {
    // Set before any attempt and raised only when the shared read succeeds, so a read that ends in
    // black also reports GetImage.
    lastRead_ = ReadPath::GetImage;
    if (!xcb_connection_has_error(connection_)) {
        if (shmAvailable_ && shmAllowed_ && readShared(area, target, at)) {
            lastRead_ = ReadPath::SharedSegment;
            return;
        }
        if (readPlain(area, target, at)) return;
    }
    fillBlack(target, QRect(at, area.size()));
}

// Bytes from one row to the next in a GetImage answer, rounded up to the server's row padding.
// Five pixels of 24 bits are 120 bits; padded to 32 that is 128 bits, or 16 bytes.
std::size_t X11Display::strideFor(int width) const {
    const std::size_t bits = static_cast<std::size_t>(width) * layout_.bitsPerPixel;
    const std::size_t pad = static_cast<std::size_t>(layout_.scanlinePad);
    return (bits + pad - 1) / pad * pad / 8;
}

// Turns rows in the server's layout into RGB32 at `at`. The caller guarantees that `data` holds
// stride * height bytes and that the rectangle fits the image.
void X11Display::convert(const std::uint8_t* data, std::size_t stride, QSize size, QImage& into,
                         QPoint at) const {
    const bool native = nativeLayout();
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
                // The bytes 11 22 33 (hex) become 0x332211 when the least significant byte comes
                // first and 0x112233 otherwise. Building the pixel by shifts works the same on
                // either kind of host.
                const int shift = layout_.lsbFirst ? b * 8 : (bytes - 1 - b) * 8;
                pixel |= static_cast<std::uint32_t>(p[b]) << shift;
            }
            // A 16-bit pixel 0xF800 with a red mask of 0xF800 comes out as 255, 0, 0; qRgb adds
            // the 0xFF top byte.
            target[x] = qRgb(channel(pixel, layout_.red), channel(pixel, layout_.green),
                             channel(pixel, layout_.blue));
        }
    }
}

bool X11Display::readShared(const QRect& area, QImage& into, QPoint at) {
    const std::size_t stride = strideFor(area.width());
    // Tried before anything is sent, because the request needs a segment at least this large to
    // write into.
    if (!ensureScratch(stride * area.height())) return false;
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
        connection_,
        xcb_shm_get_image(connection_, root_, static_cast<std::int16_t>(area.x()),
                          static_cast<std::int16_t>(area.y()),
                          static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0u,
                          XCB_IMAGE_FORMAT_Z_PIXMAP, scratch_.seg, 0),
        &error);
    std::free(error);
    // The reply only reports that the copy is finished; the pixels are in the scratch segment from
    // offset 0. They stay valid until the next read reuses it.
    if (!reply) return false;
    std::free(reply);
    convert(static_cast<const std::uint8_t*>(scratch_.address), stride, area.size(), into, at);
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
    // convert trusts the stride, so a shorter answer would make it read past the end of the reply.
    // Such an answer counts as a failed read, and copyScreen fills with black.
    const bool complete =
        static_cast<std::size_t>(xcb_get_image_data_length(reply)) >= stride * area.height();
    // The data lies inside the reply, so it has to be converted before the reply is freed.
    if (complete) convert(xcb_get_image_data(reply), stride, area.size(), into, at);
    std::free(reply);
    return complete;
}

// The scratch segment only grows: a read of 100 KB after one of 8 MB uses the larger one again,
// while a bigger read replaces it.
bool X11Display::ensureScratch(std::size_t bytes) {
    if (scratch_.address && scratch_.bytes >= bytes) return true;
    if (scratch_.address) segments_->release(scratch_);
    // Cleared before the new attempt, so that a failure does not leave the unmapped address behind
    // for the next read or the destructor.
    scratch_ = {};
    bool refused = false;
    // The empty size asks for no pixmap, so the drawable and format zeros are not used.
    std::optional<Segment> made = segments_->attach(bytes, QSize(), 0, 0, refused);
    // A server that cannot share our memory (remote): read plainly from now on.
    if (refused) shmAvailable_ = false;
    if (!made) return false;
    scratch_ = *made;
    return true;
}

}  // namespace win32
