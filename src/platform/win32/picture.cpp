/*
 * Wraps a bitmap handle and an optional palette handle in a shared picture object and reports its
 * size in HIMETRIC. A picture may start from a future instead of a bitmap; the private bitmap()
 * turns the decoded image into a handle on first need, and Handle(), Width(), Height() and image()
 * go through it. The two factory functions build pictures from a descriptor or from an image.
 */
#include "platform/win32/picture.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstring>

#include "platform/win32/device_context.h"

namespace win32 {
namespace {

// Halves round away from zero, as MulDiv does.
LONG himetric(int pixels, double dpi) {
    // 2540 hundredths of a millimetre make an inch: 96 pixels at 96 DPI give 2540, and 1 pixel
    // gives 26.46, rounded to 26.
    return static_cast<LONG>(std::lround(pixels * 2540.0 / dpi));
}

}  // namespace

const GUID IID_IDispatch = {0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const GUID IID_IPictureDisp = {0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0, 0xAA, 0, 0x30, 0x0C, 0xAB}};

bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

double pictureDpiX() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double pictureDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

Picture::Picture(HBITMAP bitmap, HPALETTE palette, bool owns)
    : bitmap_(bitmap), palette_(palette), owns_(owns) {}

Picture::Picture(std::shared_future<QImage> pending) : pending_(std::move(pending)), owns_(true) {}

HBITMAP Picture::bitmap() const {
    // get() blocks until the decoding is done. Emptying pending_ afterwards makes this run once,
    // so later calls return the same handle; a null image leaves bitmap_ at 0.
    if (pending_.valid()) {
        const QImage pixels = pending_.get();
        pending_ = {};
        if (!pixels.isNull()) bitmap_ = CreateBitmapFromImage(pixels);
    }
    return bitmap_;
}

HBITMAP Picture::Handle() const { return bitmap(); }

Picture::~Picture() {
    if (!owns_) return;
    // Reads bitmap_ rather than calling bitmap(), so a pending picture that was not used makes no
    // bitmap just to free it.
    if (bitmap_) DeleteObject(bitmap_);
    if (palette_) DeleteObject(palette_);
}

LONG Picture::Width() const {
    const QImage* pixels = BitmapPixels(bitmap());
    return pixels ? himetric(pixels->width(), pictureDpiX()) : 0;
}

LONG Picture::Height() const {
    const QImage* pixels = BitmapPixels(bitmap());
    return pixels ? himetric(pixels->height(), pictureDpiY()) : 0;
}

QImage Picture::image() const {
    const QImage* pixels = BitmapPixels(bitmap());
    return pixels ? *pixels : QImage();
}

namespace {

HRESULT createPicture(const PICTDESC* desc, const GUID& riid, BOOL own, IDispatch* out) {
    if (!out) return E_FAIL;
    // Cleared before the other checks, so each later failure leaves the caller with an empty
    // pointer.
    out->reset();
    if (PictureCreationFails()) return E_FAIL;
    if (!desc || desc->cbSizeofstruct != sizeof(PICTDESC)) return E_FAIL;
    if (!(riid == IID_IDispatch || riid == IID_IPictureDisp)) return E_NOINTERFACE;
    if (desc->picType == PICTYPE_NONE) {
        *out = std::make_shared<Picture>();
        return S_OK;
    }
    // BitmapPixels() serves here as the test that the handle names a live bitmap. On failure no
    // Picture exists yet, so the handles are not freed.
    if (desc->picType != PICTYPE_BITMAP || !BitmapPixels(desc->hbitmap)) return E_FAIL;
    if (desc->hpal && !handles().get<PaletteObject>(desc->hpal)) return E_FAIL;
    *out = std::make_shared<Picture>(desc->hbitmap, desc->hpal, own != FALSE);
    return S_OK;
}

}  // namespace

HRESULT OleCreatePictureIndirect(const PICTDESC* desc, const GUID& riid, BOOL own,
                                 IDispatch* out) {
    return logged("OleCreatePictureIndirect",
                  {desc ? desc->picType : -1, desc ? desc->hbitmap : 0, desc ? desc->hpal : 0, own},
                  createPicture(desc, riid, own, out));
}

IPictureDisp PictureFromImage(QImage pixels) {
    if (pixels.isNull()) return std::make_shared<Picture>();
    return std::make_shared<Picture>(CreateBitmapFromImage(std::move(pixels)), 0, true);
}

}  // namespace win32
