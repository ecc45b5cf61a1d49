// The picture object: reference-counted, owning a bitmap and, on a palette
// display, a palette, both freed when the last reference goes. Every drawing
// surface and picture function of the runtime uses this one type.
//
// Does: the records and call that wrap a bitmap (PICTDESC, GUID,
// OleCreatePictureIndirect), the size in HIMETRIC, the pixels.
// Does not: load or save files (forms/picture_file.h).
#pragma once

#include <QImage>
#include <future>
#include <memory>

#include "platform/win32/gdi_objects.h"

namespace win32 {

inline constexpr UINT PICTYPE_NONE = 0;
inline constexpr UINT PICTYPE_BITMAP = 1;

struct PICTDESC {
    UINT cbSizeofstruct;
    UINT picType;
    HBITMAP hbitmap;
    HPALETTE hpal;
    DWORD reserved;  // the last four bytes of the 32-bit layout
};
static_assert(sizeof(PICTDESC) == 20);

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
static_assert(sizeof(GUID) == 16);

bool operator==(const GUID& a, const GUID& b);

class Picture {
public:
    Picture() = default;  // the empty picture: no bitmap, 0 by 0
    Picture(HBITMAP bitmap, HPALETTE palette, bool owns);
    // A picture whose pixels are still being decoded elsewhere: it makes and
    // owns its bitmap when it is first used, on the thread that uses it.
    explicit Picture(std::shared_future<QImage> pending);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    UINT Type() const { return bitmap_ || pending_.valid() ? PICTYPE_BITMAP : PICTYPE_NONE; }
    HBITMAP Handle() const;
    HPALETTE hPal() const { return palette_; }
    // Size in HIMETRIC (1/100 mm) from the pixels at the screen's logical DPI,
    // rounded to nearest.
    LONG Width() const;
    LONG Height() const;
    // The bitmap's pixels; a null image for the empty picture.
    QImage image() const;

private:
    HBITMAP bitmap() const;

    mutable std::shared_future<QImage> pending_;
    mutable HBITMAP bitmap_ = 0;
    HPALETTE palette_ = 0;
    bool owns_ = false;
};

// The object's interfaces all share one reference count.
using IDispatch = std::shared_ptr<Picture>;
using IPictureDisp = std::shared_ptr<Picture>;

extern const GUID IID_IDispatch;
extern const GUID IID_IPictureDisp;

// Wraps the bitmap (and palette) of `desc` into a new picture object; with
// `own` TRUE the object frees them when it goes. *out stays empty on failure,
// and always while SetPictureCreationFails(true) holds (device_context.h).
HRESULT OleCreatePictureIndirect(const PICTDESC* desc, const GUID& riid, BOOL own,
                                 IDispatch* out);

// A new picture owning a new bitmap of `pixels`; the empty picture for a null image.
IPictureDisp PictureFromImage(QImage pixels);

// The logical DPI that HIMETRIC sizes are measured at.
double pictureDpiX();
double pictureDpiY();

}  // namespace win32
