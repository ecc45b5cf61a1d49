// Draws the built-in pictures and writes each one in its fixed file format.
//
//   make_assets <output-folder>
//
// The output is deterministic. JPEG goes through Qt; GIF, ICO and the 8-bit
// BMP are encoded here so that their exact layout is under our control.

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Small helpers

QImage canvas(int w, int h, const QColor &fill)
{
    // QImage leaves new pixels uninitialised, so the fill has to come before any painting, and
    // that includes the transparent canvases of the two icons.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// Opaque magenta is the board's transparency key; no picture may contain it.
QImage withoutKeyColour(const QImage &src)
{
    // Straight, non-premultiplied ARGB is needed here: in premultiplied form a half-transparent
    // magenta is stored as about (128, 0, 128) and the comparison below would miss it.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Alpha is left out of the test, so magenta at any opacity is changed. Red drops by a
            // single step, from 255 to 254, and alpha is kept, so coverage and icon masks are
            // unaffected.
            const QRgb p = line[x];
            if (qRed(p) == 255 && qGreen(p) == 0 && qBlue(p) == 255)
                line[x] = qRgba(254, 0, 255, qAlpha(p));
        }
    }
    return img;
}

QPainterPath polygonPath(std::initializer_list<QPointF> points)
{
    // addPolygon does not join the last point to the first. Closing the subpath gives a stroked
    // outline its final edge, with a proper join instead of two line caps.
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath ellipsePath(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath strokeOf(const QPainterPath &path, qreal width,
                      Qt::PenCapStyle cap = Qt::RoundCap)
{
    // Turns a line into the filled shape that a pen of this width would cover. simplified() merges
    // overlapping pieces, so the result can be united with other shapes and outlined without stray
    // inner edges.
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path).simplified();
}

// Outline of `text` in a bold face, scaled to fit `box` and centred in it.
QPainterPath fittedText(const QString &family, const QString &text, const QRectF &box)
{
    // The pixel size is only a starting scale, since the outline is resized to the box afterwards.
    // Qt substitutes another font when the family is not installed, so the drawn letters depend on
    // the fonts of the machine.
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(400);
    QPainterPath path;
    path.addText(0, 0, font, text);
    // The bounds are those of the glyph outlines, not of the font's line height, so the visible
    // letters fill the box. The text must have a visible outline, because its width and height are
    // divisors on the next line. Taking the smaller ratio keeps the proportions and fits both
    // directions.
    const QRectF b = path.boundingRect();
    const qreal s = std::min(box.width() / b.width(), box.height() / b.height());
    // QTransform applies the last added step to a point first. The outline's centre is moved to
    // the origin, then scaled there, then moved to the centre of the box. In another order the
    // scaling would also shift the text.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-b.center().x(), -b.center().y());
    return t.map(path);
}

// Round caps and joins matter because several shapes are drawn with a pen in their own fill
// colour, which grows them by half the pen width and rounds their corners.
QPen outline(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Growing byte buffer that writes numbers with the least significant byte first, as GIF, ICO and
// BMP all require. u8 keeps only the low eight bits, and the wider writers rely on that:
// u32(2835), which is 0x0B13, appends 13 0B 00 00.
struct Bytes {
    QByteArray data;
    void u8(unsigned v) { data.append(char(v & 0xffu)); }
    void u16(unsigned v) { u8(v); u8(v >> 8); }
    void u32(quint32 v) { u16(v & 0xffffu); u16(v >> 16); }
};

// Replaces an existing file. The write is attempted only if the open succeeded, and a short write
// counts as a failure too. The folder has to exist already, because QFile does not create it.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Encoders

bool writeJpeg(const QImage &img, const QString &path, int quality)
{
    QImageWriter writer(path, "jpeg");
    writer.setQuality(quality);
    // The key colour is removed first, while the pixels still have straight alpha. The RGB32
    // conversion then drops the alpha channel, which JPEG cannot store.
    if (!writer.write(withoutKeyColour(img).convertToFormat(QImage::Format_RGB32))) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// 6x6x6 colour cube followed by 40 greys that the cube lacks. The cube's
// magenta corner is replaced by a mid grey so the key colour is never offered.
std::vector<QRgb> gifPalette()
{
    // An entry of the cube sits at index r * 36 + g * 6 + b with each level from 0 to 5, and one
    // level step is 51. The cube gives 216 entries and the greys 40, which makes exactly the 256
    // that the GIF header announces.
    std::vector<QRgb> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(qRgb(r * 51, g * 51, b * 51));
    // Index 185 is r = 5, g = 0, b = 5, which would be (255, 0, 255). The entry is overwritten,
    // not removed, so the other indices and the total stay as they are.
    palette[5 * 36 + 5] = qRgb(128, 128, 128);
    for (int i = 1; i <= 40; ++i) {
        // Spreads the greys evenly between black and white with rounding: i = 1 gives 6 and i = 40
        // gives 249. The cube's own greys are stepped over, for example 50 and 56 fall on either
        // side of 51.
        const int v = (i * 255 + 20) / 41;
        palette.push_back(qRgb(v, v, v));
    }
    return palette;
}

// Maps each pixel to its nearest palette entry, row by row from the top and without dithering. The
// palette must have no more than 256 entries, since the index is stored in one byte.
std::vector<std::uint8_t> quantise(const QImage &src, const std::vector<QRgb> &palette)
{
    const QImage img = src.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint8_t> indices;
    indices.reserve(std::size_t(img.width()) * std::size_t(img.height()));
    // Remembers the answer for each distinct colour, so the search through the whole palette runs
    // once per colour and not once per pixel.
    std::unordered_map<QRgb, std::uint8_t> cache;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Forcing the alpha byte makes the cache key depend on the colour alone.
            const QRgb p = line[x] | 0xff000000u;
            auto it = cache.find(p);
            if (it == cache.end()) {
                int best = 0;
                // A negative distance means that no entry has been compared yet, so the first one
                // is accepted whatever its distance.
                long bestDistance = -1;
                for (std::size_t i = 0; i < palette.size(); ++i) {
                    const long dr = qRed(p) - qRed(palette[i]);
                    const long dg = qGreen(p) - qGreen(palette[i]);
                    const long db = qBlue(p) - qBlue(palette[i]);
                    // Squared distance with green weighted most and red least: an error of 10
                    // costs 400 in green, 300 in blue and 200 in red. The largest possible sum is
                    // 9 * 255 * 255 = 585225, which fits a 32-bit long.
                    const long d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
                    // The strict comparison keeps the lowest index when two entries are equally
                    // near, which keeps the result repeatable.
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = int(i);
                    }
                }
                it = cache.emplace(p, std::uint8_t(best)).first;
            }
            indices.push_back(it->second);
        }
    }
    return indices;
}

// GIF-flavoured LZW for 8-bit indices: variable code width from 9 to 12 bits,
// packed least significant bit first; the table restarts with a clear code
// once it is full.
QByteArray lzwEncode(const std::vector<std::uint8_t> &indices)
{
    // Codes 0 to 255 stand for the indices themselves, so the two control codes and the first
    // table entry follow directly. These values belong to the minimum code size of 8 that writeGif
    // stores; the two must change together.
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kFirstFree = 258;
    constexpr int kMaxCode = 4095;

    QByteArray out;
    quint32 acc = 0;
    int pending = 0;
    int width = 9;
    // Adds a code above the bits still waiting and emits each full byte. At most 7 bits wait and a
    // code has at most 12, so the accumulator never holds more than 19. The opening clear code,
    // 256 in 9 bits, emits the byte 00 and leaves a single 1 bit waiting for the next code.
    auto putCode = [&](int code) {
        acc |= quint32(code) << pending;
        pending += width;
        while (pending >= 8) {
            out.append(char(acc & 0xffu));
            acc >>= 8;
            pending -= 8;
        }
    };

    std::unordered_map<int, int> table;  // (prefix code << 8 | next index) -> code
    int next = kFirstFree;
    // The stream opens with a clear code so that the decoder starts from an empty table and 9-bit
    // codes.
    putCode(kClear);
    if (indices.empty()) {
        putCode(kEnd);
    } else {
        // The prefix is the code of the longest run matched so far and has not been written yet.
        // For the indices 7 7 7 7 the codes after the clear are 7, then 258 for the pair 7 7, then
        // 7 for the remaining one, then the end code.
        int prefix = indices[0];
        for (std::size_t i = 1; i < indices.size(); ++i) {
            // A prefix is at most 4095, so prefix and index fit in 20 bits and different pairs
            // cannot share a key.
            const int key = (prefix << 8) | indices[i];
            if (const auto it = table.find(key); it != table.end()) {
                prefix = it->second;
                continue;
            }
            // The run can't be extended, so its code is written in the current width before the
            // new entry is counted. Widening first would put this code out of step with the
            // decoder.
            putCode(prefix);
            const int code = next++;
            table.emplace(key, code);
            // The decoder's table is one entry behind this one, so its next free slot reaches 512
            // just when code 512 is assigned here, and both sides switch to 10 bits for the
            // following code. The test is never true at 12 bits, because 4095 is below 4096.
            if (code >= (1 << width))
                ++width;
            // The clear code must still go out in the old 12-bit width; only afterwards do both
            // sides return to 9 bits. Table, counter and width have to be reset together.
            if (code == kMaxCode) {
                putCode(kClear);
                table.clear();
                next = kFirstFree;
                width = 9;
            }
            // The index that ended the run begins the next one. As a plain index it is valid
            // without a table entry, so this also works straight after a clear.
            prefix = indices[i];
        }
        // The last run is still pending when the input ends. It has no following index, so it adds
        // no entry on this side.
        putCode(prefix);
        // The decoder adds one more entry after the last code, which may
        // widen the code it reads next.
        if (next > kFirstFree && next == (1 << width) && width < 12)
            ++width;
        // With next at 512 and a width of 9, for example, the end code goes out in 10 bits.
        putCode(kEnd);
    }
    // The leftover bits fill the low end of a last byte, and its upper bits stay zero.
    if (pending > 0)
        out.append(char(acc & 0xffu));
    return out;
}

bool writeGif(const QImage &src, const QString &path)
{
    // Transparency is not carried into the GIF, because quantise drops alpha and no transparent
    // index is written. A source picture should therefore be opaque, as the eraser on its white
    // canvas is.
    const QImage img = withoutKeyColour(src);
    // The header byte 0xf7 below promises 256 colours, or 768 bytes of table, so the palette size
    // has to match it exactly or the decoder loses its place.
    const std::vector<QRgb> palette = gifPalette();
    const QByteArray lzw = lzwEncode(quantise(img, palette));

    Bytes b;
    b.data.append("GIF89a", 6);
    b.u16(unsigned(img.width()));
    b.u16(unsigned(img.height()));
    b.u8(0xf7);  // global table, 8 bits per primary, 256 entries
    b.u8(0);     // background index
    b.u8(0);     // square pixels
    // GIF stores red first, unlike the blue-first order of the icon and BMP writers.
    for (const QRgb c : palette) {
        b.u8(unsigned(qRed(c)));
        b.u8(unsigned(qGreen(c)));
        b.u8(unsigned(qBlue(c)));
    }
    b.u8(0x2c);  // image descriptor
    b.u16(0);
    b.u16(0);
    b.u16(unsigned(img.width()));
    b.u16(unsigned(img.height()));
    b.u8(0);     // no local table, not interlaced
    b.u8(8);     // minimum code size
    // GIF carries the code stream in blocks of at most 255 bytes, each preceded by its length: 600
    // bytes become 255, 255 and 90. The loop never writes an empty block, which matters because a
    // zero length ends the data.
    for (qsizetype at = 0; at < lzw.size(); at += 255) {
        const qsizetype n = std::min<qsizetype>(255, lzw.size() - at);
        b.u8(unsigned(n));
        b.data.append(lzw.constData() + at, n);
    }
    b.u8(0);     // block terminator
    b.u8(0x3b);  // trailer
    return writeFile(path, b.data);
}

// Single-image icon. With 32 bits the colour carries alpha and the AND mask
// marks fully transparent pixels; with 24 bits the mask alone decides.
bool writeIco(const QImage &src, const QString &path, int bitsPerPixel)
{
    const QImage img = withoutKeyColour(src);
    const int w = img.width();
    const int h = img.height();
    // Rows are padded to a multiple of four bytes. At a width of 24, a colour row takes 96 bytes
    // with 32 bits and 72 with 24 bits, and the one-bit mask row grows from 3 bytes to 4.
    const int colourRow = ((w * bitsPerPixel + 31) / 32) * 4;
    const int maskRow = ((w + 31) / 32) * 4;
    // The colour loop and the mask loop share this test, so they always agree on which pixels are
    // clear. With 24 bits, soft edges become hard: a pixel of alpha 100 vanishes and one of alpha
    // 200 becomes fully opaque.
    auto transparent = [&](QRgb p) {
        return bitsPerPixel == 32 ? qAlpha(p) == 0 : qAlpha(p) < 128;
    };

    Bytes dib;
    dib.u32(40);
    dib.u32(quint32(w));
    dib.u32(quint32(2 * h));  // colour bitmap plus mask
    dib.u16(1);
    dib.u16(unsigned(bitsPerPixel));
    dib.u32(0);  // BI_RGB
    // Covers both bitmaps: for the 24 x 24 icon with 32 bits this is (96 + 4) * 24 = 2400 bytes.
    dib.u32(quint32((colourRow + maskRow) * h));
    dib.u32(0);
    dib.u32(0);
    dib.u32(0);
    dib.u32(0);
    // Both bitmaps are stored from the bottom row up, so the colour and mask loops have to run in
    // the same direction.
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = img.pixel(x, y);
            // Clear pixels are written as black. Where the mask is set, classic icon drawing
            // combines the colour with the background by XOR, and anything but zero would tint it.
            const bool clear = transparent(p);
            dib.u8(clear ? 0 : unsigned(qBlue(p)));
            dib.u8(clear ? 0 : unsigned(qGreen(p)));
            dib.u8(clear ? 0 : unsigned(qRed(p)));
            if (bitsPerPixel == 32)
                dib.u8(clear ? 0 : unsigned(qAlpha(p)));
        }
        // Continues from the bytes already written up to the padded length. This relies on whole
        // bytes per pixel, so the depth must be a multiple of 8.
        for (int pad = w * bitsPerPixel / 8; pad < colourRow; ++pad)
            dib.u8(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        // One bit per pixel with the leftmost pixel in the highest bit, where a set bit means
        // transparent. Pixel 10 is bit 0x20 of byte 1. The row starts as zeros, so its padding is
        // already in place.
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < w; ++x)
            if (transparent(img.pixel(x, y)))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        dib.data.append(row);
    }

    Bytes file;
    file.u16(0);
    file.u16(1);  // icon
    file.u16(1);  // one image
    // The size fields are single bytes, and the format reads 0 as 256. u8 turns 256 into 0 by
    // itself, so sides from 1 to 256 come out right and larger ones do not fit.
    file.u8(unsigned(w));
    file.u8(unsigned(h));
    file.u8(0);   // no palette
    file.u8(0);
    file.u16(1);  // planes
    file.u16(unsigned(bitsPerPixel));
    file.u32(quint32(dib.data.size()));
    // The image data starts directly after the 6-byte header and the one 16-byte directory entry,
    // at byte 22.
    file.u32(6 + 16);
    file.data.append(dib.data);
    return writeFile(path, file.data);
}

// Uncompressed bottom-up 8-bit BMP. The palette holds exactly the picture's
// own colours (sorted), so the image must have at most 256 of them.
bool writeBmp8(const QImage &src, const QString &path)
{
    // The picture is flattened to opaque colours before they are counted, so pixels that differ
    // only in alpha do not take up separate palette entries.
    const QImage img = withoutKeyColour(src).convertToFormat(QImage::Format_RGB32);
    const int w = img.width();
    const int h = img.height();

    std::vector<QRgb> palette;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            palette.push_back(img.pixel(x, y) | 0xff000000u);
    // std::unique removes only neighbouring duplicates, so the sort has to come first. The order
    // is also what the binary search in indexOf depends on.
    std::sort(palette.begin(), palette.end());
    palette.erase(std::unique(palette.begin(), palette.end()), palette.end());
    // The check comes before any output, so a picture with too many colours leaves the target file
    // untouched.
    if (palette.size() > 256) {
        std::fprintf(stderr, "%s: %zu colours do not fit an 8-bit palette\n",
                     qPrintable(path), palette.size());
        return false;
    }
    // Finds the exact position of a colour. It is always present, since the palette was collected
    // from the same pixels with the same forced alpha; a colour from elsewhere would silently give
    // a neighbouring index or one past the end.
    auto indexOf = [&](QRgb p) {
        return unsigned(std::lower_bound(palette.begin(), palette.end(), p | 0xff000000u)
                        - palette.begin());
    };

    // Rounds up to a multiple of four: 16 stays 16 and 17 becomes 20.
    const int row = (w + 3) & ~3;
    // File header, info header and a full colour table of four bytes per entry, 1078 bytes
    // together. The 16 x 16 picture therefore makes a file of 1334 bytes.
    const quint32 offset = 14 + 40 + 256 * 4;
    Bytes b;
    b.u8('B');
    b.u8('M');
    b.u32(offset + quint32(row * h));
    b.u16(0);
    b.u16(0);
    b.u32(offset);
    b.u32(40);
    b.u32(quint32(w));
    b.u32(quint32(h));  // positive: bottom-up
    b.u16(1);
    b.u16(8);
    b.u32(0);  // BI_RGB
    b.u32(quint32(row * h));
    b.u32(2835);  // 72 dpi
    b.u32(2835);
    b.u32(256);
    b.u32(0);
    for (int i = 0; i < 256; ++i) {
        // Unused entries are written as black. The table always has 256 entries, so the pixel
        // offset does not depend on how many colours the picture uses.
        const QRgb c = i < int(palette.size()) ? palette[std::size_t(i)] : 0;
        b.u8(unsigned(qBlue(c)));
        b.u8(unsigned(qGreen(c)));
        b.u8(unsigned(qRed(c)));
        b.u8(0);
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x)
            b.u8(indexOf(img.pixel(x, y)));
        for (int pad = w; pad < row; ++pad)
            b.u8(0);
    }
    return writeFile(path, b.data);
}

// ---------------------------------------------------------------------------
// Pictures

QImage drawCamera()
{
    // Shapes are painted from back to front, so the order of the blocks decides what covers what.
    // Gradient positions are canvas coordinates, not relative to the shape, and must move together
    // with it.
    QImage img = canvas(259, 194, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // Ground shadow.
    p.setBrush(QColor(236, 236, 236));
    p.drawEllipse(QRectF(22, 166, 222, 20));

    // Left side of the body, seen from the front left.
    QLinearGradient sideShade(18, 0, 36, 0);
    sideShade.setColorAt(0, QColor(70, 70, 72));
    sideShade.setColorAt(1, QColor(44, 44, 46));
    p.setBrush(sideShade);
    p.setPen(outline(QColor(44, 44, 46), 4));
    p.drawPath(polygonPath({{18, 70}, {36, 58}, {36, 172}, {18, 163}}));
    p.setPen(Qt::NoPen);

    // Strap lug.
    p.setBrush(QColor(150, 150, 154));
    p.drawRoundedRect(QRectF(24, 78, 6, 11), 2, 2);

    // Pentaprism housing and hot shoe.
    p.setBrush(QColor(24, 24, 26));
    // The 8-pixel pen in the fill colour grows the housing by 4 pixels on every side and rounds
    // its corners.
    p.setPen(outline(QColor(24, 24, 26), 8));
    p.drawPath(polygonPath({{92, 66}, {114, 30}, {170, 30}, {192, 66}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 43));
    p.drawPath(polygonPath({{106, 62}, {121, 38}, {163, 38}, {178, 62}}));
    p.setBrush(QColor(88, 88, 92));
    p.drawRoundedRect(QRectF(120, 18, 44, 10), 2, 2);
    p.setBrush(QColor(40, 40, 43));
    p.drawRect(QRectF(126, 21, 32, 4));

    // Main body.
    QLinearGradient bodyShade(0, 60, 0, 172);
    bodyShade.setColorAt(0, QColor(44, 44, 46));
    bodyShade.setColorAt(1, QColor(16, 16, 17));
    p.setBrush(bodyShade);
    p.drawRoundedRect(QRectF(34, 62, 200, 108), 12, 12);

    // Mode dial on the top right.
    p.setBrush(QColor(52, 52, 55));
    p.drawRoundedRect(QRectF(196, 50, 28, 13), 3, 3);
    p.setPen(QPen(QColor(100, 100, 104), 1.5));
    for (int x = 200; x <= 220; x += 4)
        p.drawLine(QPointF(x, 52), QPointF(x, 61));
    p.setPen(Qt::NoPen);

    // Hand grip with the shutter button on top.
    QLinearGradient gripShade(34, 0, 82, 0);
    gripShade.setColorAt(0, QColor(38, 38, 40));
    gripShade.setColorAt(0.5, QColor(22, 22, 23));
    gripShade.setColorAt(1, QColor(12, 12, 13));
    p.setBrush(gripShade);
    p.drawRoundedRect(QRectF(34, 56, 48, 118), 16, 16);
    p.setBrush(QColor(70, 70, 74));
    p.drawRoundedRect(QRectF(44, 49, 24, 9), 3, 3);
    p.setBrush(QColor(128, 128, 132));
    p.drawRoundedRect(QRectF(47, 46, 18, 6), 3, 3);

    // Autofocus lamp and lens release button.
    p.setBrush(QColor(70, 26, 24));
    p.drawEllipse(QPointF(94, 80), 5, 5);
    p.setBrush(QColor(52, 52, 55));
    p.drawEllipse(QPointF(210, 132), 7, 7);
    p.setBrush(QColor(30, 30, 32));
    p.drawEllipse(QPointF(210, 132), 4.5, 4.5);

    // Lens mount ring.
    const QPointF rear(152, 117);
    const QPointF front(134, 119);
    const qreal radius = 50;
    p.setBrush(QColor(58, 58, 62));
    p.drawEllipse(rear, radius + 6, radius + 6);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(rear.x(), rear.y() - radius - 3), 2.5, 2.5);

    // Lens barrel: the hull of the rear and front circles, with focus ridges.
    QPainterPath barrel = ellipsePath(rear, radius, radius)
                              .united(ellipsePath(front, radius, radius))
                              .united(polygonPath({{front.x(), front.y() - radius},
                                                   {rear.x(), rear.y() - radius},
                                                   {rear.x(), rear.y() + radius},
                                                   {front.x(), front.y() + radius}}));
    p.setBrush(QColor(30, 30, 32));
    p.drawPath(barrel);
    p.save();
    // The clip leaves just the visible flank of the barrel, so the ridge circles show as arcs. The
    // front disc is taken 1 pixel smaller so that no gap opens at its rim. The surrounding save
    // and restore remove the clip again.
    p.setClipPath(barrel.subtracted(ellipsePath(front, radius - 1, radius - 1)));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(66, 66, 70), 1.6));
    for (int i = 1; i < 9; ++i) {
        // Places eight ridges between the two discs without touching either end; i = 3 gives a
        // centre one third of the way along, at x = 146.
        const qreal t = i / 9.0;
        p.drawEllipse(rear + (front - rear) * t, radius, radius);
    }
    p.restore();
    p.setPen(Qt::NoPen);

    // Front of the lens.
    p.setBrush(QColor(48, 48, 52));
    p.drawEllipse(front, radius, radius);
    p.setBrush(QColor(14, 14, 15));
    p.drawEllipse(front, radius - 5, radius - 5);
    p.setBrush(QColor(34, 34, 37));
    p.drawEllipse(front, radius - 11, radius - 11);
    QRadialGradient glass(front + QPointF(-10, -12), 40);
    glass.setColorAt(0, QColor(70, 88, 140));
    glass.setColorAt(0.45, QColor(24, 32, 60));
    glass.setColorAt(1, QColor(6, 6, 12));
    p.setBrush(glass);
    p.drawEllipse(front, radius - 16, radius - 16);
    p.setBrush(QColor(4, 4, 8));
    p.drawEllipse(front + QPointF(2, 2), 13, 13);

    // Reflections on the glass.
    p.save();
    p.setClipPath(ellipsePath(front, radius - 16, radius - 16));
    p.setBrush(QColor(255, 255, 255, 150));
    // Subtracting an equal disc shifted by 6 pixels right and down leaves a thin crescent on the
    // upper left. The clip keeps it inside the glass.
    p.drawPath(ellipsePath(front + QPointF(-6, -6), 26, 26)
                   .subtracted(ellipsePath(front + QPointF(0, 0), 26, 26)));
    p.setBrush(QColor(140, 220, 170, 110));
    p.drawEllipse(front + QPointF(14, 12), 5, 5);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(front + QPointF(-14, -15), 4, 4);
    p.restore();
    return img;
}

// The shape is described in units of the scale around the given point and reaches about 1.42 units
// to the left. The first cloud, at x = 330 with scale 230, therefore begins about 3 pixels inside
// the picture.
QPainterPath cloud(QPointF at, qreal scale)
{
    // Puffs along a flat base.
    struct Puff { qreal x, y, r; };
    static const Puff puffs[] = {{-1.0, 0.0, 0.42}, {-0.55, -0.28, 0.55}, {0.0, -0.45, 0.68},
                                 {0.55, -0.22, 0.55}, {1.0, 0.02, 0.40}};
    QPainterPath path;
    // The puffs are united into one outline, not painted one by one, because drawLandscape
    // intersects the whole shape with a shifted copy of itself.
    for (const Puff &f : puffs)
        path = path.united(ellipsePath(at + QPointF(f.x, f.y) * scale, f.r * scale, f.r * scale));
    QPainterPath base;
    base.addRoundedRect(QRectF(at.x() - 1.0 * scale, at.y() - 0.2 * scale, 2.0 * scale,
                               0.6 * scale),
                        0.3 * scale, 0.3 * scale);
    return path.united(base);
}

QPainterPath hill(qreal width, qreal height, std::initializer_list<QPointF> crest)
{
    // A smooth ridge through the crest points, closed along the bottom.
    std::vector<QPointF> pts(crest);
    // The crest needs at least one point, listed from left to right. It should start at x = 0 and
    // end at the full width, otherwise the closing lines to the bottom corners are slanted.
    QPainterPath path(pts.front());
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const QPointF a = pts[i - 1];
        const QPointF b = pts[i];
        // Both control points sit halfway across, one at the height of each end. The ridge is
        // therefore level at every crest point and never rises or dips beyond its two neighbours.
        // From (0, 700) to (260, 640) they are (130, 700) and (130, 640).
        const qreal dx = (b.x() - a.x()) / 2;
        path.cubicTo(a + QPointF(dx, 0), b - QPointF(dx, 0), b);
    }
    path.lineTo(width, height);
    path.lineTo(0, height);
    path.closeSubpath();
    return path;
}

QImage drawLandscape()
{
    const int w = 1500;
    const int h = 1154;
    QImage img = canvas(w, h, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The gradient ends at 760, below the crest of the farthest hills at every point, so the plain
    // colour underneath stays hidden.
    QLinearGradient sky(0, 0, 0, 760);
    sky.setColorAt(0, QColor(40, 112, 210));
    sky.setColorAt(0.6, QColor(104, 168, 232));
    sky.setColorAt(1, QColor(178, 216, 246));
    p.fillRect(0, 0, w, h, sky);

    // Two huge pale planets rising beyond the upper right edge.
    struct Planet { QPointF centre; qreal r; QColor inner, outer; };
    // Both centres lie above the canvas, so just the lower parts of the discs are visible. The
    // colours are partly transparent and let the sky through.
    const Planet planets[] = {
        {{1640, -160}, 640, QColor(250, 240, 228, 230), QColor(226, 208, 200, 210)},
        {{1060, -330}, 470, QColor(238, 240, 252, 220), QColor(200, 208, 238, 200)},
    };
    for (const Planet &pl : planets) {
        QRadialGradient fill(pl.centre + QPointF(-pl.r * 0.35, pl.r * 0.35), pl.r * 1.3);
        fill.setColorAt(0, pl.inner);
        fill.setColorAt(1, pl.outer);
        p.setBrush(fill);
        p.drawEllipse(pl.centre, pl.r, pl.r);
        // Bright rim on the sunward edge.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 110), 10));
        // The pen is 10 wide and centred 5 inside the radius, so the rim ends exactly at the edge
        // of the disc.
        p.drawEllipse(pl.centre, pl.r - 5, pl.r - 5);
        p.setPen(Qt::NoPen);
    }

    // Clouds, each with a light blue-grey underside.
    struct Cloud { QPointF at; qreal scale; };
    const Cloud clouds[] = {{{330, 300}, 230}, {{1020, 470}, 180}, {{640, 600}, 95},
                            {{1390, 560}, 70}};
    for (const Cloud &c : clouds) {
        const QPainterPath shape = cloud(c.at, c.scale);
        p.setBrush(QColor(208, 224, 242));
        p.drawPath(shape);
        p.setBrush(Qt::white);
        // White covers the overlap of the cloud with a copy moved up by 0.14 of its scale. What
        // remains of the first colour is a strip along the lower edges, about 32 pixels deep for
        // the largest cloud.
        p.drawPath(shape.intersected(shape.translated(0, -c.scale * 0.14)));
    }

    // Rolling hills from the back to the front.
    p.setBrush(QColor(120, 176, 150));
    p.drawPath(hill(w, h, {{0, 700}, {260, 640}, {560, 690}, {900, 620}, {1200, 660},
                           {1500, 610}}));
    p.setBrush(QColor(136, 200, 92));
    p.drawPath(hill(w, h, {{0, 760}, {300, 700}, {700, 770}, {1080, 720}, {1300, 690},
                           {1500, 730}}));
    p.setBrush(QColor(92, 172, 64));
    p.drawPath(hill(w, h, {{0, 880}, {380, 800}, {760, 870}, {1100, 840}, {1500, 900}}));
    p.setBrush(QColor(62, 142, 50));
    p.drawPath(hill(w, h, {{0, 1010}, {420, 960}, {860, 1040}, {1220, 990}, {1500, 1020}}));

    // A small wooden house on the right, on the middle hill.
    const QColor wood(176, 116, 62);
    const QColor woodShade(140, 90, 46);
    const QColor plank(120, 76, 38);
    const QColor roof(110, 52, 34);
    const QColor roofEdge(78, 36, 24);
    const qreal left = 1110, mid = 1240, right = 1350, eaves = 750, ground = 880, peak = 670;

    // Chimney behind the roof.
    p.setBrush(QColor(120, 70, 50));
    p.drawRect(QRectF(1290, 650, 26, 60));

    QPainterPath front = polygonPath({{left, ground}, {left, eaves}, {(left + mid) / 2, peak},
                                      {mid, eaves}, {mid, ground}});
    QPainterPath side = polygonPath({{mid, eaves}, {right, eaves}, {right, ground}, {mid, ground}});
    p.setBrush(wood);
    p.drawPath(front);
    p.setBrush(woodShade);
    p.drawPath(side);
    p.setPen(QPen(plank, 3));
    p.save();
    // The plank lines run across the full width of the house; the clip cuts them to the walls and
    // to the slope of the gable.
    p.setClipPath(front.united(side));
    for (qreal y = eaves - 70; y < ground; y += 18)
        p.drawLine(QPointF(left, y), QPointF(right, y));
    p.restore();
    p.setPen(Qt::NoPen);

    QPainterPath roofSide = polygonPath({{(left + mid) / 2, peak}, {(left + mid) / 2 + 116, peak},
                                         {right + 14, eaves + 8}, {mid + 8, eaves + 8}});
    p.setBrush(roof);
    p.drawPath(roofSide);
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(roofEdge, 10));
    p.drawPolyline(QPolygonF({QPointF(left - 10, eaves + 8), QPointF((left + mid) / 2, peak),
                              QPointF(mid + 8, eaves + 8)}));
    p.setPen(Qt::NoPen);

    // Door and windows.
    p.setBrush(QColor(86, 50, 26));
    p.drawRect(QRectF(1152, 806, 40, 74));
    p.setBrush(QColor(230, 200, 120));
    p.drawEllipse(QPointF(1184, 846), 3, 3);
    // Each rectangle is the pane; the frame is painted first, 5 pixels larger on every side, and
    // the bars last. The second window sits in the gable.
    for (const QRectF &r : {QRectF(1272, 790, 52, 44), QRectF(1163, 718, 22, 22)}) {
        p.setBrush(QColor(240, 232, 214));
        p.drawRect(r.adjusted(-5, -5, 5, 5));
        p.setBrush(QColor(150, 200, 236));
        p.drawRect(r);
        p.setPen(QPen(QColor(240, 232, 214), 4));
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
        p.setPen(Qt::NoPen);
    }
    return img;
}

QImage drawFloppy()
{
    QImage img = canvas(253, 199, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const qreal l = 34, t = 7, r = 219, b = 192, corner = 10, cut = 20;
    // Runs clockwise from the top edge. The upper right corner is a straight cut, and the other
    // three are curves that use the square corner as their control point.
    QPainterPath body(QPointF(l + corner, t));
    body.lineTo(r - cut, t);
    body.lineTo(r, t + cut);
    body.lineTo(r, b - corner);
    body.quadTo(r, b, r - corner, b);
    body.lineTo(l + corner, b);
    body.quadTo(l, b, l, b - corner);
    body.lineTo(l, t + corner);
    body.quadTo(l, t, l + corner, t);
    body.closeSubpath();
    p.setPen(outline(QColor(16, 44, 110), 4));
    p.setBrush(QColor(36, 88, 190));
    p.drawPath(body);

    // Metal shutter with its window.
    QLinearGradient metal(0, t, 0, 76);
    metal.setColorAt(0, QColor(232, 235, 239));
    metal.setColorAt(1, QColor(168, 175, 184));
    p.setPen(outline(QColor(96, 104, 114), 2.5));
    p.setBrush(metal);
    p.drawRect(QRectF(76, t + 1, 102, 68));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 48, 62));
    p.drawRoundedRect(QRectF(144, t + 12, 20, 46), 3, 3);

    // Label.
    const QRectF label(54, 96, 145, 84);
    p.setPen(outline(QColor(128, 134, 142), 2.5));
    p.setBrush(QColor(204, 207, 212));
    p.drawRoundedRect(label, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 78, 196));
    // The inset leaves a box of 121 x 48 in the middle of the label, and fittedText scales the
    // word to whichever side is tighter.
    p.drawPath(fittedText(QStringLiteral("DejaVu Sans"), QStringLiteral("SAVE"),
                          label.adjusted(12, 18, -12, -18)));

    // Write-protect and density holes.
    p.setBrush(QColor(10, 26, 70));
    p.drawRect(QRectF(41, 174, 9, 10));
    p.drawRect(QRectF(203, 174, 9, 10));
    return img;
}

QImage drawLetterA()
{
    QImage img = canvas(229, 220, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // The box is centred on the canvas at (114.5, 110), so the letter is centred too.
    p.drawPath(fittedText(QStringLiteral("DejaVu Serif"), QStringLiteral("A"),
                          QRectF(14, 14, 201, 192)));
    return img;
}

// Cartoon glove with spread fingers; `dir` is the direction the hand points.
QPainterPath openHand(QPointF palm, qreal dirDegrees, bool mirrored)
{
    // Angles follow the canvas, where y grows downwards, so -90 points straight up and larger
    // angles turn clockwise. For a direction of -105 the fingers lie at -153, -121, -89 and -57.
    QPainterPath hand = ellipsePath(palm, 10, 10);
    const qreal fingers[] = {-48, -16, 16, 48};
    for (const qreal offset : fingers) {
        const qreal a = qDegreesToRadians(dirDegrees + offset);
        // Each finger starts at the centre of the palm. Its stroke then overlaps the disc, and the
        // union is one outline without lines between palm and fingers.
        QPainterPath f(palm);
        f.lineTo(palm + QPointF(std::cos(a), std::sin(a)) * 19);
        hand = hand.united(strokeOf(f, 7.5));
    }
    // The mirrored hand has its thumb on the other side. The left hand's thumb points to -10
    // degrees and the right hand's to -170, so both point inwards to the body.
    const qreal thumb = qDegreesToRadians(dirDegrees + (mirrored ? -95 : 95));
    QPainterPath th(palm);
    th.lineTo(palm + QPointF(std::cos(thumb), std::sin(thumb)) * 14);
    return hand.united(strokeOf(th, 7.5));
}

QImage drawEraser()
{
    QImage img = canvas(213, 236, Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    const QColor ink(0, 0, 0);
    const QColor white(255, 255, 255);
    const QColor topFace(224, 224, 224);
    const QColor sideWhite(187, 187, 187);
    const QColor blue(51, 102, 204);
    const QColor sideBlue(0, 51, 153);

    // Ground shadow.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(218, 218, 218));
    p.drawEllipse(QRectF(44, 202, 140, 22));

    // Arms, raised, drawn first so the body covers their roots.
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(ink, 5));
    QPainterPath leftArm(QPointF(64, 150));
    leftArm.cubicTo(QPointF(38, 146), QPointF(26, 116), QPointF(29, 74));
    QPainterPath rightArm(QPointF(160, 138));
    rightArm.cubicTo(QPointF(182, 134), QPointF(190, 102), QPointF(185, 64));
    p.drawPath(leftArm);
    p.drawPath(rightArm);
    p.setPen(outline(ink, 3.5));
    p.setBrush(white);
    // The hands come after the arms so that their white fill covers the arm ends.
    p.drawPath(openHand(QPointF(29, 72), -105, false));
    p.drawPath(openHand(QPointF(185, 62), -75, true));

    // Body: front, top and right side faces.
    const qreal l = 54, r = 146, t = 70, b = 212, dx = 22, dy = -16, band = 112;
    p.setPen(outline(ink, 4));
    p.setBrush(topFace);
    p.drawPath(polygonPath({{l, t}, {l + dx, t + dy}, {r + dx, t + dy}, {r, t}}));
    p.setBrush(sideBlue);
    p.drawPath(polygonPath({{r, t}, {r + dx, t + dy}, {r + dx, b + dy}, {r, b}}));
    p.setBrush(blue);
    p.drawPath(polygonPath({{l, t}, {r, t}, {r, b}, {l, b}}));
    p.setPen(outline(ink, 3));
    p.setBrush(sideWhite);
    p.drawPath(polygonPath({{r, t}, {r + dx, t + dy}, {r + dx, band + dy}, {r, band}}));
    p.setBrush(white);
    p.drawPath(polygonPath({{l, t}, {r, t}, {r, band}, {l, band}}));
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(ink, 4));
    // The white faces have painted over part of the outline with a thinner pen. This last pass,
    // without a fill, restores the full width around the silhouette.
    p.drawPath(polygonPath({{l, t}, {l + dx, t + dy}, {r + dx, t + dy}, {r + dx, b + dy},
                            {r, b}, {l, b}}));

    // Eyes.
    for (const qreal x : {82.0, 118.0}) {
        p.setPen(outline(ink, 3));
        p.setBrush(white);
        p.drawEllipse(QPointF(x, 142), 11, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(QPointF(x + 2, 145), 5.5, 6.5);
        p.setBrush(white);
        p.drawEllipse(QPointF(x + 3.5, 142.5), 1.8, 1.8);
    }

    // Smiling open mouth with a tongue.
    QPainterPath mouth(QPointF(76, 170));
    mouth.quadTo(QPointF(100, 178), QPointF(124, 170));
    mouth.quadTo(QPointF(120, 200), QPointF(100, 199));
    mouth.quadTo(QPointF(80, 200), QPointF(76, 170));
    mouth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(102, 0, 0));
    p.drawPath(mouth);
    p.save();
    // The tongue reaches below the mouth, so it is cut to the mouth shape. The mouth is outlined
    // again after the restore, which puts a full line over the edge of the tongue.
    p.setClipPath(mouth);
    p.setBrush(QColor(255, 102, 102));
    p.drawEllipse(QPointF(100, 200), 15, 10);
    p.restore();
    p.setPen(outline(ink, 3));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    return img;
}

// Draws in a frame whose x axis runs from the upper right towards the lower
// left of a 24 x 24 icon, centred on the icon.
void diagonalFrame(QPainter &p)
{
    // The order matters: the origin moves to the centre first and the axes turn around it.
    // Positive x then runs to the lower left and positive y to the upper left, so the crayon's
    // point at x = 13.5 lands near (2.5, 21.5). The transform stays on the painter for everything
    // drawn afterwards.
    p.translate(12, 12);
    p.rotate(135);
}

QImage drawCrayon()
{
    // The transparent background matters to writeIco, which derives the icon's mask from the alpha
    // left here.
    QImage img = canvas(24, 24, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    diagonalFrame(p);

    const QColor edge(14, 40, 110);
    const QColor body(40, 100, 220);
    const qreal back = -14, shoulder = 5, point = 13.5, half = 4.2;

    // Tip: yellow on the lit half, orange on the shaded half.
    QPainterPath tip = polygonPath({{shoulder, -half}, {point, -1.2}, {point, 1.2}, {shoulder, half}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 30));
    p.drawPath(tip);
    p.save();
    // The clip rectangle is rotated along with the frame and keeps the half with positive y. The
    // same tip path is filled twice, so both colours share exactly one outline.
    p.setClipRect(QRectF(shoulder - 1, 0, 20, 10));
    p.setBrush(QColor(246, 128, 20));
    p.drawPath(tip);
    p.restore();
    p.setPen(outline(QColor(150, 70, 10), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tip);

    // Wrapped body with two bands and a highlight.
    const QRectF wrap(back, -half, shoulder - back, 2 * half);
    p.setPen(outline(edge, 1));
    p.setBrush(body);
    p.drawRoundedRect(wrap, 1.5, 1.5);
    p.setPen(QPen(QColor(150, 190, 255), 1.2));
    p.drawLine(QPointF(back + 2, -2), QPointF(shoulder - 2, -2));
    p.setPen(QPen(edge, 1.3));
    for (const qreal x : {back + 4.0, shoulder - 3.0})
        p.drawLine(QPointF(x, -half), QPointF(x, half));
    return img;
}

QImage drawPushpin()
{
    QImage img = canvas(24, 24, Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    diagonalFrame(p);

    const QColor dark(120, 12, 12);
    const QColor red(222, 30, 30);
    const QColor light(255, 130, 120);

    // Needle.
    p.setPen(QPen(QColor(70, 86, 112), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, 0), QPointF(13.5, 0));
    p.setPen(QPen(QColor(150, 170, 196), 0.9, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(2, -0.4), QPointF(12.5, -0.4));

    // Plastic head: base flange, waist and cap.
    QPainterPath head = polygonPath({{2.5, -6.5}, {2.5, 6.5}, {0, 6.5}, {-1.5, 3}, {-7, 2.6},
                                     {-8.5, 5.2}, {-12.5, 5.2}, {-12.5, -5.2}, {-8.5, -5.2},
                                     {-7, -2.6}, {-1.5, -3}, {0, -6.5}});
    p.setPen(outline(dark, 1.2));
    p.setBrush(red);
    p.drawPath(head);
    p.setPen(QPen(light, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-11.2, -3), QPointF(-9.5, -3));
    p.drawLine(QPointF(-6, -1.3), QPointF(-2.5, -1.5));
    p.drawLine(QPointF(0.8, -4.8), QPointF(0.8, -2));
    return img;
}

QImage drawClose()
{
    // With 16 x 16 pixels the picture cannot have more than 256 colours, however many shades
    // antialiasing adds, so it always fits the palette of writeBmp8. A larger canvas would lose
    // that guarantee.
    QImage img = canvas(16, 16, Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(110, 110, 110));
    // Lies slightly to the lower right of the two red discs, so it shows as a thin shadow beside
    // them.
    p.drawEllipse(QPointF(8.6, 8.6), 6.6, 6.6);
    p.setBrush(QColor(150, 20, 20));
    p.drawEllipse(QPointF(7.4, 7.4), 6.8, 6.8);
    p.setBrush(QColor(228, 48, 40));
    p.drawEllipse(QPointF(7.4, 7.4), 5.6, 5.6);
    p.setPen(QPen(Qt::white, 1.9, Qt::SolidLine, Qt::RoundCap));
    const qreal d = 2.7;
    p.drawLine(QPointF(7.4 - d, 7.4 - d), QPointF(7.4 + d, 7.4 + d));
    p.drawLine(QPointF(7.4 + d, 7.4 - d), QPointF(7.4 - d, 7.4 + d));
    return img;
}

}  // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform plugin while the application object is being constructed, so this
    // must come first. The offscreen plugin needs no display, and a value already set by the user
    // is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist before fittedText uses fonts.
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong arguments or no such folder, 1 means that at least one picture could
    // not be written, and 0 that all were.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists()) {
        std::fprintf(stderr, "no such folder: %s\n", argv[1]);
        return 2;
    }

    bool ok = true;
    // The writer stands to the left of && on purpose: it runs even after an earlier failure, so
    // one bad picture does not stop the others. With the operands swapped, the first failure would
    // skip the rest.
    ok = writeJpeg(drawCamera(), dir.filePath(QStringLiteral("camera.jpg")), 90) && ok;
    ok = writeJpeg(drawLandscape(), dir.filePath(QStringLiteral("landscape.jpg")), 85) && ok;
    ok = writeJpeg(drawFloppy(), dir.filePath(QStringLiteral("floppy.jpg")), 90) && ok;
    ok = writeJpeg(drawLetterA(), dir.filePath(QStringLiteral("letter_a.jpg")), 90) && ok;
    ok = writeGif(drawEraser(), dir.filePath(QStringLiteral("eraser.gif"))) && ok;
    // The crayon keeps its soft edges through 32-bit alpha, while the pushpin on the next line is
    // reduced to a mask that is either on or off.
    ok = writeIco(drawCrayon(), dir.filePath(QStringLiteral("crayon.ico")), 32) && ok;
    ok = writeIco(drawPushpin(), dir.filePath(QStringLiteral("pushpin.ico")), 24) && ok;
    ok = writeBmp8(drawClose(), dir.filePath(QStringLiteral("close.bmp"))) && ok;
    return ok ? 0 : 1;
}
