// The capture module over the device-context layer: the calls it makes and
// their order on each kind of display (read from the call log), the pixels it
// copies, and that no handle outlives a grab but the picture's own. The X11
// suites read real pixels back from the X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "capture/capture.h"
#include "platform/win32/device_context.h"
#include "platform/win32/window.h"
#include "platform/win32/x11_connection.h"

using namespace win32;

namespace {

// Alpha is 0xFF because QImage::pixel() reports opaque pixels for RGB32, so a pixel read back can
// be compared with this directly.
constexpr QRgb Black = 0xFF000000;

// Within 256 columns and 256 rows no two pixels share a colour: red alone tells the column and
// green alone the row. A copy that is shifted or has its axes swapped therefore cannot match.
// Pixel (3, 4), for example, is (15, 28, 53).
QImage pattern(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 5) & 255, (y * 7) & 255, (x * 3 + y * 11) & 255));
    return image;
}

// What a read of `area` must give: the source inside it, black elsewhere.
QImage expectedArea(const QImage& source, const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            // x and y count from the corner of the area, p from the corner of the source. For the
            // area (-3, -2, 8, 5), pixel (3, 2) of the result is source pixel (0, 0), and the
            // columns and rows before it are black.
            const QPoint p = area.topLeft() + QPoint(x, y);
            image.setPixel(x, y, source.rect().contains(p) ? source.pixel(p) : Black);
        }
    return image;
}

// Both sides are brought to RGB32, so an 8-bit indexed capture can be compared with a true-colour
// source by the colours it shows rather than by its indices. A null image never matches a
// non-empty one, since the sizes are compared first; the polling tests rely on that.
bool samePixels(const QImage& a, const QImage& b) {
    return a.size() == b.size() &&
           a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

// A logged call without its result, so that a whole sequence can be written down as literals and
// compared in one step. Results are looked up separately with resultOf().
struct Call {
    std::string name;
    std::vector<std::int64_t> args;
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails, giving
// lines such as "ReleaseDC(1, 2)" instead of raw bytes.
void PrintTo(const Call& call, std::ostream* os) {
    *os << call.name << "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) *os << (i ? ", " : "") << call.args[i];
    *os << ")";
}

std::vector<Call> calls() {
    std::vector<Call> out;
    for (const CallRecord& record : callLog().entries()) out.push_back({record.name, record.args});
    return out;
}

// nth counts from zero among the calls of that name: the decrement runs only when the name
// matches, so nth = 1 gives the second such call. A missing call is recorded as a non-fatal
// failure, because a function that returns a value cannot use the ASSERT macros, and 0 is
// returned.
std::int64_t resultOf(const std::string& name, int nth = 0) {
    for (const CallRecord& record : callLog().entries())
        if (record.name == name && nth-- == 0) return record.result;
    ADD_FAILURE() << "no call " << name;
    return 0;
}

// Red rises with the index, so all 256 entries differ and a colour names exactly one index. The
// shift changes blue alone: entry 10 is (10, 245, 30) with shift 0 and (10, 245, 31) with shift 1.
SystemPalette rampPalette(int shift) {
    SystemPalette palette{};
    for (int i = 0; i < 256; ++i)
        palette[i] = {BYTE(i), BYTE(255 - i), BYTE((i * 3 + shift) & 255), 0};
    return palette;
}

// Fixture for the simulated displays. It logs the calls of one test at a time and checks after
// each test that the handle table is back to the size it had before.
class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Fetched before the baseline is taken, so that a handle made for the desktop window does
        // not count as a leak.
        desktop_ = GetDesktopWindow();
        baseline_ = handles().alive();
        callLog().clear();
        callLog().enable();
    }
    void TearDown() override {
        callLog().enable(false);
        callLog().clear();
        // The switch is global state, so it is put back here even when a test stops early at a
        // failed ASSERT; otherwise later tests would get no pictures.
        SetPictureCreationFails(false);
        // Runs after the test body has returned, when its local pictures are already gone, but
        // while guard_ still exists.
        EXPECT_EQ(handles().alive(), baseline_) << "handles left alive";
    }
    // Replaces whatever display the test had installed: emplace() destroys the old guard before it
    // constructs the new one, so a test can call this in a loop.
    SimulatedDisplay& install(QImage pixels, DisplayMode mode = DisplayMode::TrueColour) {
        auto display = std::make_unique<SimulatedDisplay>(std::move(pixels), mode);
        // Taken before the move, which leaves the unique_ptr empty.
        SimulatedDisplay& raw = *display;
        guard_.emplace(std::move(display));
        return raw;
    }

    HWND desktop_ = 0;
    std::size_t baseline_ = 0;
    std::optional<ScopedDisplay> guard_;
};

// ---- the calls ---------------------------------------------------------------

struct ModeCase {
    const char* name;
    DisplayMode mode;
    // Whether the grab is expected to create a palette and select it around the copy.
    bool palettePath;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class CaptureCallsTest : public CaptureTest, public ::testing::WithParamInterface<ModeCase> {};

// Handle values are known only at run time, so the expected sequence is built from the results in
// the log: what one call returned must turn up as an argument of the later ones. Comparing the
// complete log also catches extra calls, not just missing or misplaced ones.
TEST_P(CaptureCallsTest, MakesTheStepsInOrder) {
    install(pattern({64, 48}), GetParam().mode);
    const IPictureDisp picture = capture::GrabWindowArea(desktop_, -1, 3, 4, 20, 10);
    ASSERT_TRUE(picture);

    const std::int64_t source = resultOf("GetDC");
    const std::int64_t memory = resultOf("CreateCompatibleDC");
    const std::int64_t bitmap = resultOf("CreateCompatibleBitmap");
    // SelectObject returns what was selected before, here the memory DC's stock bitmap, which has
    // to be selected again before the DC is deleted.
    const std::int64_t stockBitmap = resultOf("SelectObject");
    std::vector<Call> expected = {
        {"GetDC", {desktop_}},
        {"CreateCompatibleDC", {source}},
        {"CreateCompatibleBitmap", {source, 20, 10}},
        {"SelectObject", {memory, bitmap}},
        {"GetDeviceCaps", {source, RASTERCAPS}},
        {"GetDeviceCaps", {source, SIZEPALETTE}},
    };
    // Stays 0 when no palette is made; the picture is then created with a zero palette handle and
    // reports the same from hPal().
    std::int64_t palette = 0;
    if (GetParam().palettePath) {
        palette = resultOf("CreatePalette");
        const std::int64_t stockPalette = resultOf("SelectPalette");
        // The palette is selected and realized before the BitBlt and taken out after it, once the
        // bitmap has been deselected.
        expected.insert(expected.end(), {
            {"GetSystemPaletteEntries", {source, 0, 256}},
            {"CreatePalette", {0x300, 256}},
            {"SelectPalette", {memory, palette, 0}},
            {"RealizePalette", {memory}},
            {"BitBlt", {memory, 0, 0, 20, 10, source, 3, 4, SRCCOPY}},
            {"SelectObject", {memory, stockBitmap}},
            {"SelectPalette", {memory, stockPalette, 0}},
        });
        // The second SelectPalette hands back the created palette, which shows that it stayed
        // selected throughout the copy.
        EXPECT_EQ(resultOf("SelectPalette", 1), palette);
    } else {
        expected.insert(expected.end(), {
            {"BitBlt", {memory, 0, 0, 20, 10, source, 3, 4, SRCCOPY}},
            {"SelectObject", {memory, stockBitmap}},
        });
    }
    // Both DCs are gone before the picture is created, so the bitmap is no longer selected
    // anywhere when the picture takes it over. The final 1 makes the picture the owner of the
    // handles.
    expected.insert(expected.end(), {
        {"DeleteDC", {memory}},
        {"ReleaseDC", {desktop_, source}},
        {"OleCreatePictureIndirect", {PICTYPE_BITMAP, bitmap, palette, 1}},
    });
    EXPECT_EQ(calls(), expected);
    // Putting the stock bitmap back returned the new bitmap, so it was the one selected while the
    // copy ran.
    EXPECT_EQ(resultOf("SelectObject", 1), bitmap);
    EXPECT_EQ(picture->Handle(), bitmap);
    EXPECT_EQ(picture->hPal(), palette);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CaptureCallsTest,
    ::testing::Values(ModeCase{"TrueColour", DisplayMode::TrueColour, false},
                      ModeCase{"Palette256", DisplayMode::Palette256, true},
                      ModeCase{"Palette16", DisplayMode::Palette16, false},
                      ModeCase{"Indexed256WithoutPaletteBit", DisplayMode::Indexed256, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The flag is a 16-bit integer and not a bool: zero alone picks the window DC, and other values,
// including 2 and the most negative one, pick the client DC.
TEST_F(CaptureTest, ClientOnlyChoosesTheSourceDC) {
    install(pattern({32, 32}));
    QWidget widget;
    const HWND window = RegisterWindow(&widget);
    const struct {
        std::int16_t clientOnly;
        const char* call;
    } cases[] = {{-1, "GetDC"}, {0, "GetWindowDC"}, {2, "GetDC"}, {INT16_MIN, "GetDC"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientOnly);
        // Emptied for each case, so that front() below is the first call of this grab.
        callLog().clear();
        const IPictureDisp picture = capture::GrabWindowArea(window, c.clientOnly, 0, 0, 4, 4);
        EXPECT_TRUE(picture);
        // Guards front() below, which is undefined on an empty vector.
        ASSERT_FALSE(callLog().entries().empty());
        const std::int64_t dc = resultOf(c.call);
        EXPECT_NE(dc, 0);
        EXPECT_EQ(calls().front(), (Call{c.call, {window}}));
        // The last call creates the picture, so the release of the DC is the one before it. It
        // must name the same window and the DC that this case obtained.
        EXPECT_EQ(calls()[calls().size() - 2], (Call{"ReleaseDC", {window, dc}}));
    }
    UnregisterWindow(window);
}

// ---- the pixels --------------------------------------------------------------

TEST_F(CaptureTest, CopiesTheAreaWithBlackBeyondTheScreen) {
    // The areas below cover an inner part, the full screen, two that cross opposite corners, one
    // wholly outside and a single pixel. Of (60, 44, 10, 10) just 4 x 4 pixels lie on the 64 x 48
    // screen. The area wholly outside must still give a picture, all black.
    const QImage source = pattern({64, 48});
    install(source);
    const QRect areas[] = {{5, 7, 10, 6}, {0, 0, 64, 48}, {-3, -2, 8, 5},
                           {60, 44, 10, 10}, {100, 100, 4, 4}, {2, 3, 1, 1}};
    for (const QRect& area : areas) {
        SCOPED_TRACE(testing::Message() << area.x() << "," << area.y() << " " << area.width()
                                        << "x" << area.height());
        const IPictureDisp picture =
            capture::GrabWindowArea(desktop_, 0, area.x(), area.y(), area.width(), area.height());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->image().size(), area.size());
        EXPECT_TRUE(samePixels(picture->image(), expectedArea(source, area)));
    }
}

// The widget is never shown: its geometry merely places the DC's origin on the simulated screen.
// The origin (30, 20) plus the offset (2, 3) gives the area at (32, 23), whose pixels come from
// the installed source image.
TEST_F(CaptureTest, BoardWindowDCReadsItsScreenArea) {
    const QImage source = pattern({64, 48});
    install(source);
    QWidget widget;
    widget.setGeometry(30, 20, 16, 16);
    const HWND window = RegisterWindow(&widget);
    const IPictureDisp picture = capture::GrabWindowArea(window, -1, 2, 3, 5, 4);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(samePixels(picture->image(), expectedArea(source, {32, 23, 5, 4})));
    UnregisterWindow(window);
}

TEST_F(CaptureTest, PaletteIsTheSystemPaletteAsItStoodBeforeTheCopy) {
    // A display whose palette changes as its pixels are read.
    class ShiftingDisplay : public SimulatedDisplay {
    public:
        using SimulatedDisplay::SimulatedDisplay;
        // The palette changes before the pixels are copied, so a grab that read the system palette
        // after its BitBlt would get blue values that are one step off, and the entry comparison
        // would fail.
        void copyScreen(const QRect& area, QImage& target, QPoint at) override {
            setSystemPalette(rampPalette(1));
            SimulatedDisplay::copyScreen(area, target, at);
        }
    };
    const SystemPalette before = rampPalette(0);
    // Each palette entry is used by exactly one of the 16 x 16 pixels. Pixel (3, 2) has index 2 *
    // 16 + 3 = 35 and the colour (35, 220, 105).
    QImage source(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const PALETTEENTRY& e = before[y * 16 + x];
            source.setPixel(x, y, qRgb(e.peRed, e.peGreen, e.peBlue));
        }
    auto display = std::make_unique<ShiftingDisplay>(source, DisplayMode::Palette256);
    // Set while the pointer still has the derived type and before the guard takes the display.
    // install() is bypassed because it builds a plain SimulatedDisplay.
    display->setSystemPalette(before);
    guard_.emplace(std::move(display));

    const IPictureDisp picture = capture::GrabWindowArea(desktop_, -1, 0, 0, 16, 16);
    ASSERT_TRUE(picture);
    const auto* palette = handles().get<PaletteObject>(picture->hPal());
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->entries.size(), 256u);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette->entries[i].peRed, before[i].peRed) << i;
        EXPECT_EQ(palette->entries[i].peGreen, before[i].peGreen) << i;
        EXPECT_EQ(palette->entries[i].peBlue, before[i].peBlue) << i;
    }
    // Colours of the palette come through the 8-bit bitmap unchanged.
    EXPECT_EQ(picture->image().format(), QImage::Format_Indexed8);
    // The conversion inside samePixels looks the indices up in the image's own colour table, so
    // this checks indices and table together.
    EXPECT_TRUE(samePixels(picture->image(), source));
}

// ---- handles -----------------------------------------------------------------

TEST_F(CaptureTest, PictureHoldsTheOnlyReferenceAndNothingIsLeftSelected) {
    install(pattern({32, 32}), DisplayMode::Palette256);
    IPictureDisp picture = capture::GrabWindowArea(desktop_, -1, 0, 0, 8, 8);
    ASSERT_TRUE(picture);
    // A second reference held elsewhere would keep the bitmap and palette alive after the reset()
    // below.
    EXPECT_EQ(picture.use_count(), 1);
    EXPECT_EQ(handles().alive(), baseline_ + 2);  // its bitmap and palette
    const auto* bitmap = handles().get<BitmapObject>(picture->Handle());
    const auto* palette = handles().get<PaletteObject>(picture->hPal());
    ASSERT_TRUE(bitmap && palette);
    // Zero means selected into no DC. A bitmap that is still selected cannot be deleted, so a
    // leftover selection would keep the picture from freeing it.
    EXPECT_EQ(bitmap->selectedInto, 0u);
    EXPECT_EQ(palette->selectedInto, 0u);
    picture.reset();
    EXPECT_EQ(handles().alive(), baseline_);
}

// The picture takes over the handles only when it is created. In these cases it is not, so the
// grab has to delete the bitmap and palette itself, and must report the failure as an empty
// pointer rather than an exception.
TEST_F(CaptureTest, NothingLeaksWhenNoPictureIsDelivered) {
    const struct {
        const char* name;
        DisplayMode mode;
        bool creationFails;
        HWND window;  // 0: the desktop
        int width;
    } cases[] = {
        {"creation fails, true colour", DisplayMode::TrueColour, true, 0, 8},
        {"creation fails, palette", DisplayMode::Palette256, true, 0, 8},
        {"zero width", DisplayMode::Palette256, false, 0, 0},
        {"no such window", DisplayMode::Palette256, false, 0xDEAD, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install(pattern({16, 16}), c.mode);
        SetPictureCreationFails(c.creationFails);
        callLog().clear();
        // Declared outside the macro, which wraps its statement in a block of its own.
        IPictureDisp picture;
        EXPECT_NO_THROW(picture = capture::GrabWindowArea(c.window ? c.window : desktop_, -1, 0,
                                                          0, c.width, 8));
        EXPECT_FALSE(picture);
        EXPECT_EQ(handles().alive(), baseline_);
        // Every step ran whatever the calls before it returned; only the
        // freeing of what no picture took comes after the picture call.
        const std::vector<std::string> names = callLog().names();
        const auto pictureCall = std::find(names.begin(), names.end(), "OleCreatePictureIndirect");
        // Checked first because the negative indices below step back from this position.
        ASSERT_NE(pictureCall, names.end());
        EXPECT_EQ(pictureCall[-1], "ReleaseDC");
        EXPECT_EQ(pictureCall[-2], "DeleteDC");
        // True for an empty range as well, so a case in which there was nothing left to free
        // passes too.
        EXPECT_TRUE(std::all_of(pictureCall + 1, names.end(),
                                [](const std::string& n) { return n == "DeleteObject"; }));
        EXPECT_NE(resultOf("OleCreatePictureIndirect"), S_OK);
    }
}

// Uses no fixture, since wrapping a bitmap needs neither a display nor the call log. The baseline
// is taken before the bitmap is made, so the final count shows that releasing the picture freed
// the bitmap.
TEST(PictureFromBitmapTest, WrapsTheHandlesAndLeavesThemToTheCallerOnFailure) {
    const std::size_t baseline = handles().alive();
    const HBITMAP bitmap = CreateBitmapFromImage(pattern({4, 4}));
    IPictureDisp picture = capture::PictureFromBitmap(bitmap, 0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.use_count(), 1);
    EXPECT_EQ(picture->Handle(), bitmap);
    picture.reset();
    EXPECT_EQ(handles().alive(), baseline);  // owned: freed with the picture

    // A value that is no handle and a null handle both give an empty pointer.
    EXPECT_FALSE(capture::PictureFromBitmap(0xBAD, 0));
    EXPECT_FALSE(capture::PictureFromBitmap(0, 0));
}

// ---- the device-context layer ------------------------------------------------

TEST_F(CaptureTest, SelectionRulesOfAMemoryDC) {
    // In this test a result of 0 from SelectObject or SelectPalette means refused, and a refusal
    // leaves the earlier selection in place: the failed attempts below do not disturb the bitmap
    // held by the first DC.
    install(pattern({8, 8}));
    const HDC first = CreateCompatibleDC(0);
    const HDC second = CreateCompatibleDC(first);
    EXPECT_EQ(handles().alive(), baseline_ + 2);  // stock objects take no entry
    const HDC screen = GetDC(0);
    // Made from the screen DC, which is released straight away: the bitmap does not depend on the
    // DC it was created for.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    EXPECT_EQ(ReleaseDC(0, screen), 1);

    EXPECT_EQ(SelectObject(first, bitmap), StockBitmap);
    EXPECT_EQ(SelectObject(second, bitmap), 0u) << "held by another DC";
    EXPECT_EQ(SelectObject(first, 0xBAD), 0u);
    EXPECT_EQ(SelectPalette(first, 0xBAD, FALSE), 0u);
    EXPECT_EQ(SelectPalette(first, StockPalette, FALSE), StockPalette);
    EXPECT_EQ(DeleteObject(bitmap), FALSE) << "still selected";
    EXPECT_EQ(DeleteObject(StockBitmap), FALSE);
    EXPECT_EQ(DeleteDC(first), TRUE);
    EXPECT_EQ(DeleteObject(bitmap), TRUE) << "deleting the DC deselects";
    EXPECT_EQ(ReleaseDC(0, second), 0) << "a memory DC is deleted, not released";
    // Succeeds because the refused ReleaseDC above left the DC alive.
    EXPECT_EQ(DeleteDC(second), TRUE);
}

// The size of the palette and the palette bit are separate facts: Indexed256 reports 256 entries
// without the bit, and Palette16 has the bit with just 16 entries. The grab takes its palette path
// only when the bit is set and the size is 256.
TEST_F(CaptureTest, DeviceCapsAndSystemPalettePerMode) {
    const struct {
        DisplayMode mode;
        int bits, sizePalette;
        bool paletteBit;
    } cases[] = {{DisplayMode::TrueColour, 32, 0, false},
                 {DisplayMode::Palette256, 8, 256, true},
                 {DisplayMode::Palette16, 4, 16, true},
                 {DisplayMode::Indexed256, 8, 256, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits * 1000 + c.sizePalette);
        install(pattern({40, 30}), c.mode);
        const HDC dc = GetDC(0);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 40);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 30);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), c.sizePalette);
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, c.paletteBit);
        EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_BITBLT, 0);
        PALETTEENTRY entries[256] = {};
        // The system palette can be read only where the palette bit is set, so Indexed256 yields
        // no entries although SIZEPALETTE is 256.
        const UINT size = c.paletteBit ? UINT(c.sizePalette) : 0;
        EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries), size);
        // A request that runs past the end is cut short: starting at 10 gives 246 entries of 256,
        // or 6 of 16. The conditional keeps the unsigned subtraction from wrapping when the size
        // is 0.
        EXPECT_EQ(GetSystemPaletteEntries(dc, 10, 256, entries), size ? size - 10 : 0);
        EXPECT_EQ(ReleaseDC(0, dc), 1);
    }
    EXPECT_EQ(GetDeviceCaps(0xBAD, BITSPIXEL), 0);
}

TEST_F(CaptureTest, WithoutXTheDefaultDisplayIsABlankScreen) {
    if (X11Connection()) GTEST_SKIP() << "an X connection: the default display is the X screen";
    // A null display stands for the default one, which without an X connection takes its size from
    // Qt's primary screen.
    guard_.emplace(nullptr);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const HDC dc = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), screen.width());
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), screen.height());
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(ReleaseDC(0, dc), 1);
    const IPictureDisp picture = capture::GrabWindowArea(desktop_, 0, 10, 10, 4, 4);
    ASSERT_TRUE(picture);
    QImage black(4, 4, QImage::Format_RGB32);
    black.fill(Black);
    EXPECT_TRUE(samePixels(picture->image(), black));
}

// ---- the X11 screen ----------------------------------------------------------

// Whether every pixel's padding byte is the 0xFF that RGB32 holds (QImage's
// own comparison leaves it out).
bool paddingOpaque(const QImage& image) {
    // Reads the raw rows, because QImage::pixel() fills in the alpha of an RGB32 image itself and
    // would hide a wrong byte. The image must have 32 bits per pixel; an empty one passes.
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (!std::all_of(row, row + image.width(), [](QRgb p) { return qAlpha(p) == 255; }))
            return false;
    }
    return true;
}

// System V segments mapped into this process.
int sharedSegmentsMapped() {
    // Linux lists such a mapping with a name that starts with SYSV. Callers compare two counts, so
    // segments that were mapped before the test do not matter.
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        if (line.find("SYSV") != std::string::npos) ++count;
    return count;
}

// A top-level window showing a fixed image.
class ImageWidget : public QWidget {
public:
    explicit ImageWidget(QImage image) : image_(std::move(image)) {
        setWindowFlag(Qt::FramelessWindowHint);
        // Tells Qt that the paint event covers the whole widget, which holds because the size is
        // fixed to that of the image; Qt then does not fill the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(image_.size());
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, image_); }

private:
    QImage image_;
};

// The condition is tested before the clock, so one that already holds returns at once. Events are
// processed between the tests, since the window could not be exposed or painted otherwise. The
// limit can be exceeded by one pass.
bool waitUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Fixture for real X11 reads. It does not derive from CaptureTest and so makes no handle check of
// its own; tests that need one take their own baseline after settle(). Skipping in SetUp also
// skips the test body.
class CaptureX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (!X11Connection()) GTEST_SKIP() << "no X connection (run under Xvfb, DISPLAY set)";
        guard_.emplace(nullptr);  // the default display: the X screen
        widget_.emplace(image_);
        widget_->move(40, 30);
        widget_->show();
        ASSERT_TRUE(waitUntil([&] { return widget_->windowHandle()->isExposed(); }));
        // Asked for rather than taken as (40, 30), since a window manager may place the window
        // elsewhere.
        origin_ = widget_->mapToGlobal(QPoint(0, 0));
    }

    // Waits until the window is on the screen. The desktop window and the
    // default display's segment are made here too, so that neither counts as
    // something a test made.
    void settle() {
        GetDesktopWindow();
        // An exposed window need not have its pixels on the server yet, so this polls the screen
        // contents until they equal the image.
        EXPECT_TRUE(waitUntil([&] {
            return samePixels(CurrentDisplay().read(QRect(origin_, image_.size())), image_);
        }));
    }
    // An X11 display of the test's own, installed; null without MIT-SHM.
    X11Display* installSharing() {
        settle();
        std::unique_ptr<X11Display> display = X11Display::open();
        // Not an owner: the guard destroys the display, so the pointer must not be used after
        // guard_ is reset or replaced. When open() fails, the guard receives null and the default
        // display is installed.
        X11Display* raw = display.get();
        guard_.emplace(std::move(display));
        return raw && raw->sharedMemoryAvailable() ? raw : nullptr;
    }
    IPictureDisp grab(const QRect& area) {
        return capture::GrabWindowArea(GetDesktopWindow(), 0, area.x(), area.y(), area.width(),
                                       area.height());
    }
    // A blit from the screen at `from` into `area` of the bitmap.
    static void blit(HBITMAP bitmap, const QRect& area, QPoint from) {
        // Goes through the same DC calls as a grab, but into a bitmap the caller owns and at a
        // chosen place in it.
        const HDC screen = GetDC(0);
        const HDC memory = CreateCompatibleDC(screen);
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, area.x(), area.y(), area.width(), area.height(), screen, from.x(),
               from.y(), SRCCOPY);
        // The bitmap is taken out of the DC so that the caller can delete it afterwards.
        SelectObject(memory, previous);
        DeleteDC(memory);
        ReleaseDC(0, screen);
    }
    // 200 x 120 around the window: large enough for shared memory.
    QRect aroundWindow() const { return {origin_ - QPoint(20, 10), QSize(200, 120)}; }

    const QImage image_ = pattern({96, 64});
    // Members are destroyed in reverse order, so the window goes before the display guard.
    std::optional<ScopedDisplay> guard_;
    std::optional<ImageWidget> widget_;
    QPoint origin_;
};

TEST_F(CaptureX11Test, DesktopAndWindowDCsReadTheShownWindow) {
    ASSERT_NE(dynamic_cast<X11Display*>(&CurrentDisplay()), nullptr);
    const HWND desktop = GetDesktopWindow();
    QImage seen;
    EXPECT_TRUE(waitUntil([&] {
        const IPictureDisp picture =
            capture::GrabWindowArea(desktop, 0, origin_.x(), origin_.y(), 96, 64);
        // A failed grab gives a null image, which does not match, so the loop simply tries again.
        seen = picture ? picture->image() : QImage();
        return samePixels(seen, image_);
    })) << "window not read back";

    const HWND window = RegisterWindow(&*widget_);
    // The coordinates are relative to the window here, so origin_ is not added, unlike in the
    // desktop grab above.
    const IPictureDisp picture = capture::GrabWindowArea(window, -1, 10, 5, 20, 20);
    ASSERT_TRUE(picture);
    EXPECT_TRUE(samePixels(picture->image(), image_.copy(10, 5, 20, 20)));
    UnregisterWindow(window);
}

TEST_F(CaptureX11Test, SharedMemoryAndPlainReadsAgree) {
    std::unique_ptr<X11Display> display = X11Display::open();
    ASSERT_TRUE(display);
    const QSize screen = display->size();
    ASSERT_FALSE(screen.isEmpty());
    const QRect window(origin_, image_.size());
    ASSERT_TRUE(waitUntil([&] { return samePixels(display->read(window), image_); }));

    // With the window at (40, 30) the first area starts at (-20, -20) and measures 166 x 124. The
    // second keeps 30 x 20 of its 64 x 64 pixels on the screen.
    const QRect areas[] = {window.adjusted(-60, -50, 10, 10),   // past the top-left corner
                           {screen.width() - 30, screen.height() - 20, 64, 64},
                           {0, 0, screen.width(), screen.height()}};
    for (const QRect& area : areas) {
        SCOPED_TRACE(area.x());
        const QImage shared = display->read(area);
        EXPECT_EQ(display->lastReadUsedSharedMemory(), display->sharedMemoryAvailable());
        // Forces the next read of the same area down the plain path; it is allowed again before
        // the next round.
        display->setSharedMemoryAllowed(false);
        const QImage plain = display->read(area);
        EXPECT_FALSE(display->lastReadUsedSharedMemory());
        display->setSharedMemoryAllowed(true);
        EXPECT_EQ(shared.size(), area.size());
        EXPECT_TRUE(samePixels(shared, plain));
        if (area.x() < 0) {
            EXPECT_EQ(shared.pixel(0, 0), Black);
        }
        // QRect::right() is the last column inside the area, so a full-screen read ends at width -
        // 1 and is left out here; an area that passes the edge must have black there.
        if (area.right() >= screen.width()) {
            EXPECT_EQ(shared.pixel(area.width() - 1, 0), Black);
        }
    }
    // The comparisons have run by now; without the extension both reads took the plain path, and
    // the skip makes that visible.
    if (!display->sharedMemoryAvailable()) GTEST_SKIP() << "server offers no MIT-SHM";
}

// ---- bitmaps in memory shared with the X server ----------------------------

TEST_F(CaptureX11Test, SharedBitmapsReadWhatThePlainPathReads) {
    X11Display* display = installSharing();
    if (!display) GTEST_SKIP() << "server offers no MIT-SHM";
    const QSize screen = display->size();
    using Path = X11Display::ReadPath;
    const struct {
        const char* name;
        bool pixmaps;
        Path whole;  // the path of a read of the whole bitmap
    } paths[] = {{"through RENDER", true, Path::SharedPixmap},
                 {"through GetImage", false, Path::BitmapSegment}};
    const struct {
        const char* name;
        QRect area;
        bool whole;  // on the screen: read straight into the bitmap
    } areas[] = {{"the screen", {QPoint(0, 0), screen}, true},
                 {"around the window", aroundWindow(), true},
                 {"past the bottom-right corner",
                  {screen.width() - 100, screen.height() - 60, 200, 120},
                  false}};
    // Taken after installSharing(), whose settle() has already created the desktop window.
    const std::size_t baseline = handles().alive();
    for (const auto& path : paths) {
        for (const auto& area : areas) {
            SCOPED_TRACE(testing::Message() << path.name << ", " << area.name);
            display->setSharedPixmapsAllowed(path.pixmaps);
            const IPictureDisp shared = grab(area.area);
            // Saved at once, because the plain grab below overwrites the last path.
            const Path used = display->lastReadPath();
            display->setSharedMemoryAllowed(false);
            const IPictureDisp plain = grab(area.area);
            EXPECT_EQ(display->lastReadPath(), Path::GetImage);
            display->setSharedMemoryAllowed(true);
            ASSERT_TRUE(shared && plain);
            // An area wholly on the screen is read straight into the bitmap's memory; one that
            // passes the edge goes through the display's own segment, whichever direct path is
            // allowed.
            EXPECT_EQ(used, area.whole ? path.whole : Path::SharedSegment);
            EXPECT_EQ(display->bitmapSegments(), 1u) << "only the shared capture's";
            const QImage pixels = shared->image();
            EXPECT_EQ(pixels.format(), QImage::Format_RGB32);
            EXPECT_EQ(pixels.size(), area.area.size());
            EXPECT_TRUE(samePixels(pixels, plain->image()));
            EXPECT_TRUE(paddingOpaque(pixels));
            if (!area.whole) {
                // Half of each dimension, 100 x 60 pixels, lies on the screen, so the far corner
                // is beyond it.
                EXPECT_EQ(pixels.pixel(199, 119), Black);
            }
        }
    }
    EXPECT_EQ(display->bitmapSegments(), 0u);
    EXPECT_EQ(handles().alive(), baseline);
}

TEST_F(CaptureX11Test, RecycledBitmapMemoryReadsBlackUntilWritten) {
    X11Display* display = installSharing();
    if (!display) GTEST_SKIP() << "server offers no MIT-SHM";
    const QRect area = aroundWindow();
    QImage black(area.size(), QImage::Format_RGB32);
    black.fill(Black);
    const QRect part(30, 20, 50, 40);
    QImage partOnly = black;
    // Painting detaches partOnly from the data it shares with black, which therefore stays black.
    // The part shows the top-left 50 x 40 pixels of the window, the same ones the blit below reads
    // from origin_.
    QPainter(&partOnly).drawImage(part.topLeft(), image_.copy(0, 0, 50, 40));
    const struct {
        const char* name;
        QRect blitted;  // empty: none
        QImage expected;
    } cases[] = {{"read before any write", {}, black}, {"after a blit of part", part, partOnly}};
    const HDC screen = GetDC(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Released at once: its segment, holding the window's pixels, is kept.
        ASSERT_TRUE(grab(area));
        ASSERT_EQ(display->freeSegments(), 1u);
        // It has the size of the grab just released, so it fits the kept segment, and the old
        // window pixels must not show through.
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, area.width(), area.height());
        EXPECT_EQ(display->freeSegments(), 0u) << "the kept segment reused";
        if (!c.blitted.isEmpty()) blit(bitmap, c.blitted, origin_);
        EXPECT_TRUE(samePixels(*BitmapPixels(bitmap), c.expected));
        // Gives the segment back, so the grab of the next round can take it up again and the free
        // count is 1 there too.
        EXPECT_EQ(DeleteObject(bitmap), TRUE);
    }
    EXPECT_EQ(ReleaseDC(0, screen), 1);
}

TEST_F(CaptureX11Test, SharedMemoryLivesAsLongAsAnImageOfIt) {
    settle();
    const std::size_t baseline = handles().alive();
    // Counted after settle(), so the segment of the default display is already included.
    const int mapped = sharedSegmentsMapped();
    X11Display* display = installSharing();
    if (!display) GTEST_SKIP() << "server offers no MIT-SHM";
    const QRect area = aroundWindow();
    const QImage seen = display->read(area);

    // A copy of a released picture's pixels keeps its segment from reuse.
    IPictureDisp first = grab(area);
    ASSERT_TRUE(first);
    // Copying a QImage shares its data, so this keeps the segment in use after the picture has
    // gone.
    QImage kept = first->image();
    first.reset();
    EXPECT_EQ(display->freeSegments(), 0u);
    IPictureDisp second = grab(area);
    ASSERT_TRUE(second);
    // constBits() is used because bits() would detach and compare a fresh copy. Different
    // addresses mean that the second grab got other memory.
    EXPECT_NE(second->image().constBits(), kept.constBits());
    EXPECT_TRUE(samePixels(kept, seen));

    // Nor does a blit write into memory that an image outside the bitmap shows.
    {
        const HDC screen = GetDC(0);
        const HBITMAP bitmap = CreateCompatibleBitmap(screen, area.width(), area.height());
        EXPECT_EQ(ReleaseDC(0, screen), 1);
        // The first image shares the bitmap's memory while the second is a deep copy, so comparing
        // them after the blit shows whether that memory was written to.
        const QImage before = *BitmapPixels(bitmap);
        const QImage zeros = before.copy();
        blit(bitmap, QRect(QPoint(0, 0), area.size()), area.topLeft());
        // With an outside image on the bitmap's memory, the read goes through the display's
        // segment and is copied from there instead of landing in the bitmap directly.
        EXPECT_EQ(display->lastReadPath(), X11Display::ReadPath::SharedSegment);
        EXPECT_TRUE(samePixels(*BitmapPixels(bitmap), seen));
        EXPECT_EQ(before, zeros);
        EXPECT_EQ(DeleteObject(bitmap), TRUE);
    }

    // Pictures outlive the display.
    guard_.reset();
    EXPECT_TRUE(samePixels(second->image(), seen));
    EXPECT_TRUE(samePixels(kept, seen));
    second.reset();
    EXPECT_EQ(sharedSegmentsMapped(), mapped + 1) << "the copy's segment";
    // Drops the last reference, which unmaps the segment although its display no longer exists.
    kept = QImage();
    EXPECT_EQ(sharedSegmentsMapped(), mapped) << "segments left mapped";
    EXPECT_EQ(handles().alive(), baseline);
}

TEST_F(CaptureX11Test, HundredCapturesKeepThePoolBoundedAndFreeEverything) {
    settle();
    const std::size_t baseline = handles().alive();
    const int mapped = sharedSegmentsMapped();
    X11Display* display = installSharing();
    if (!display) GTEST_SKIP() << "server offers no MIT-SHM";
    const QRect screen(QPoint(0, 0), display->size());
    std::deque<IPictureDisp> held;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        held.push_back(grab(screen));
        ASSERT_TRUE(held.back());
        // The whole screen is read, so each grab can go straight into its bitmap and none should
        // need the display's segment.
        ASSERT_NE(display->lastReadPath(), X11Display::ReadPath::SharedSegment);
        // Hold none to three, as a board holds its pictures while it takes new ones.
        while (held.size() > std::size_t(i % 4)) held.pop_front();
        EXPECT_EQ(display->bitmapSegments(), held.size());
        EXPECT_LE(display->freeSegments(), 2u);
    }
    held.clear();
    EXPECT_EQ(display->bitmapSegments(), 0u);
    // The last round, i = 99, leaves three pictures held; clearing them releases three segments,
    // of which two are kept for reuse.
    EXPECT_EQ(display->freeSegments(), 2u);
    EXPECT_EQ(handles().alive(), baseline);
    // Destroying the display also unmaps the free segments it kept.
    guard_.reset();
    EXPECT_EQ(sharedSegmentsMapped(), mapped) << "segments left mapped";
}

}  // namespace
