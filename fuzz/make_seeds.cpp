// Writes the fuzz targets' seed corpus: a few tiny valid files of every
// format LoadPicture reads, and the icon files whose masks ApplyIconMask
// reads.
//   make_seeds <dir>   fills <dir>/load_picture and <dir>/icon_mask
// The bitmaps, icons and the GIF are put together byte by byte, so that each
// layout (24-bit, 8-bit, run-length, with an AND mask, PNG inside) is there
// for certain; the other formats come from Qt's own writers.
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 5;  // odd, so that rows need padding
constexpr int kHeight = 3;

void put16(QByteArray& out, std::uint32_t value) {
    out.append(char(value & 0xff));
    out.append(char(value >> 8 & 0xff));
}
void put32(QByteArray& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}
void pad4(QByteArray& out, qsizetype rowStart) {
    while ((out.size() - rowStart) % 4) out.append('\0');
}

QRgb colourAt(int x, int y) {
    return qRgb(40 * x, 80 * y, 255 - 40 * x);
}
int indexAt(int x, int y) {
    return (x + y) % 4;
}
const QRgb kPalette[4] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};

// BITMAPINFOHEADER; an icon's gives twice the height, the AND mask included.
void putInfoHeader(QByteArray& out, int height, int bits, int compression, int colours) {
    put32(out, 40);
    put32(out, kWidth);
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bits));
    put32(out, static_cast<std::uint32_t>(compression));
    put32(out, 0);  // image size: may be 0 when uncompressed
    put32(out, 2835);
    put32(out, 2835);
    put32(out, static_cast<std::uint32_t>(colours));
    put32(out, 0);
}
void putPalette(QByteArray& out) {
    for (QRgb c : kPalette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
}
// Rows bottom-up, each padded to 4 bytes.
void putPixels(QByteArray& out, int bits) {
    for (int y = kHeight - 1; y >= 0; --y) {
        const qsizetype start = out.size();
        for (int x = 0; x < kWidth; ++x) {
            if (bits == 8) {
                out.append(char(indexAt(x, y)));
                continue;
            }
            const QRgb c = colourAt(x, y);
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            if (bits == 32) out.append(char(x == 0 ? 0 : 255));
        }
        pad4(out, start);
    }
}
// 1 marks a transparent pixel: the left column and the bottom-right corner.
void putAndMask(QByteArray& out) {
    for (int y = kHeight - 1; y >= 0; --y) {
        std::uint32_t bits = 0x80;
        if (y == kHeight - 1) bits |= 0x80 >> (kWidth - 1);
        out.append(char(bits));
        out.append(3, '\0');
    }
}
// Each line: a run of two, then three literal indices (padded to a word), then
// end of line; then end of picture.
void putRle8(QByteArray& out) {
    for (int y = kHeight - 1; y >= 0; --y) {
        out.append(char(2));
        out.append(char(indexAt(0, y)));
        out.append(char(0));
        out.append(char(3));
        for (int x = 2; x < kWidth; ++x) out.append(char(indexAt(x, y)));
        out.append(char(0));
        out.append(char(0));
        out.append(char(0));
    }
    out.append(char(0));
    out.append(char(1));
}

QByteArray bitmap(int bits, int compression = 0) {
    QByteArray body;
    const int colours = bits == 8 ? 4 : 0;
    putInfoHeader(body, kHeight, bits, compression, colours);
    if (colours) putPalette(body);
    const int offset = 14 + static_cast<int>(body.size());
    if (compression == 1)
        putRle8(body);
    else
        putPixels(body, bits);
    QByteArray file("BM");
    put32(file, static_cast<std::uint32_t>(14 + body.size()));
    put32(file, 0);
    put32(file, static_cast<std::uint32_t>(offset));
    return file + body;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) return {};
    return bytes;
}

QImage colourImage(int width, int height, bool alpha) {
    QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           (colourAt(x % kWidth, y % kHeight) & 0xffffff) |
                               (alpha && x == 0 ? 0u : 0xff000000u));
    return image;
}

// One image in the directory: a bitmap (`bits` 8, 24 or 32, with an AND
// mask) or, with `png`, that PNG file as it is.
QByteArray icon(int bits, const QByteArray& png = {}) {
    QByteArray image;
    if (!png.isEmpty()) {
        image = png;
    } else {
        const int colours = bits == 8 ? 4 : 0;
        putInfoHeader(image, 2 * kHeight, bits, 0, colours);
        if (colours) putPalette(image);
        putPixels(image, bits);
        putAndMask(image);
    }
    QByteArray file;
    put16(file, 0);
    put16(file, 1);  // icon
    put16(file, 1);  // one image
    file.append(char(kWidth));
    file.append(char(kHeight));
    file.append(char(bits == 8 ? 4 : 0));
    file.append('\0');
    put16(file, 1);
    put16(file, static_cast<std::uint32_t>(bits));
    put32(file, static_cast<std::uint32_t>(image.size()));
    put32(file, 6 + 16);
    return file + image;
}

// LZW codes of a fixed 3 bits: a clear code before every two pixels keeps the
// decoder's table from growing to 4-bit codes.
QByteArray gif() {
    QByteArray file("GIF89a");
    put16(file, kWidth);
    put16(file, kHeight);
    file.append(char(0x80 | 0x01));  // global table of 4 colours
    file.append('\0');
    file.append('\0');
    for (QRgb c : kPalette) {
        file.append(char(qRed(c)));
        file.append(char(qGreen(c)));
        file.append(char(qBlue(c)));
    }
    file.append(',');
    put16(file, 0);
    put16(file, 0);
    put16(file, kWidth);
    put16(file, kHeight);
    file.append('\0');
    file.append(char(2));  // minimum code size

    constexpr int kClear = 4, kEnd = 5;
    std::vector<int> codes;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        if (i % 2 == 0) codes.push_back(kClear);
        codes.push_back(indexAt(i % kWidth, i / kWidth));
    }
    codes.push_back(kEnd);
    QByteArray data;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    for (int code : codes) {
        pending |= static_cast<std::uint32_t>(code) << pendingBits;
        pendingBits += 3;
        while (pendingBits >= 8) {
            data.append(char(pending & 0xff));
            pending >>= 8;
            pendingBits -= 8;
        }
    }
    if (pendingBits) data.append(char(pending & 0xff));
    file.append(char(data.size()));
    file.append(data);
    file.append('\0');
    file.append(';');
    return file;
}

// Uncompressed true colour, rows top-down, with the TrueVision 2.0 footer
// that Qt's reader looks for. A one-byte ID field: a file that starts with
// two zero bytes reads as a WBMP header instead.
QByteArray targa() {
    QByteArray file;
    file.append(char(1));
    file.append('\0');
    file.append(char(2));
    file.append(9, '\0');
    put16(file, kWidth);
    put16(file, kHeight);
    file.append(char(24));
    file.append(char(0x20));
    file.append('T');
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const QRgb c = colourAt(x, y);
            file.append(char(qBlue(c)));
            file.append(char(qGreen(c)));
            file.append(char(qRed(c)));
        }
    put32(file, 0);  // no extension area
    put32(file, 0);  // no developer directory
    file.append("TRUEVISION-XFILE.", 18);
    return file;
}

std::uint32_t crc32(const QByteArray& bytes) {
    std::uint32_t crc = 0xffffffff;
    for (char b : bytes) {
        crc ^= static_cast<std::uint8_t>(b);
        for (int k = 0; k < 8; ++k) crc = crc & 1 ? 0xedb88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

void putChunk(QByteArray& out, const char* type, const QByteArray& data) {
    const QByteArray typed = QByteArray(type) + data;
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char(data.size() >> shift & 0xff));
    out.append(typed);
    const std::uint32_t crc = crc32(typed);
    for (int shift = 24; shift >= 0; shift -= 8) out.append(char(crc >> shift & 0xff));
}

// A one-frame MNG: its header, then the chunks of a PNG file, then its end.
QByteArray mng(const QByteArray& png) {
    QByteArray file("\x8aMNG\r\n\x1a\n", 8);
    QByteArray header;
    for (std::uint32_t value : {std::uint32_t(kWidth), std::uint32_t(kHeight), 1u, 1u, 1u, 0u, 1u})
        for (int shift = 24; shift >= 0; shift -= 8) header.append(char(value >> shift & 0xff));
    putChunk(file, "MHDR", header);
    file.append(png.mid(8));
    putChunk(file, "MEND", {});
    return file;
}

const char kSvg[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='6'>"
    "<rect x='1' y='1' width='4' height='3' fill='#c03060'/>"
    "<text x='0' y='6' font-size='4'>A</text></svg>";

// Writes the file, after checking that Qt reads a picture of the given size
// from it, so a seed is never one the targets turn away at once.
bool seed(const QDir& dir, const QString& name, const QByteArray& bytes, QSize size) {
    const QImage decoded = QImage::fromData(bytes);
    if (decoded.size() != size) {
        std::fprintf(stderr, "make_seeds: %s does not read back as a %d x %d picture\n",
                     qPrintable(name), size.width(), size.height());
        return false;
    }
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "make_seeds: %s: %s\n", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <dir>\n", argv[0]);
        return 2;
    }
    // SVG text needs fonts, which need a GUI application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type != QtDebugMsg && type != QtInfoMsg && type != QtWarningMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QDir pictures(root.filePath(QStringLiteral("load_picture")));
    const QDir icons(root.filePath(QStringLiteral("icon_mask")));
    if (!root.mkpath(QStringLiteral("load_picture")) || !root.mkpath(QStringLiteral("icon_mask"))) {
        std::fprintf(stderr, "make_seeds: cannot make the folders under %s\n", argv[1]);
        return 1;
    }

    const QSize tiny(kWidth, kHeight);
    const QImage opaque = colourImage(kWidth, kHeight, false);
    const QByteArray png = encoded(colourImage(kWidth, kHeight, true), "png");
    const struct {
        const QDir& dir;
        const char* name;
        QByteArray bytes;
        QSize size;
    } seeds[] = {
        {pictures, "tiny.jpg", encoded(opaque, "jpeg"), tiny},
        {pictures, "tiny.png", png, tiny},
        {pictures, "24bit.bmp", bitmap(24), tiny},
        {pictures, "8bit.bmp", bitmap(8), tiny},
        {pictures, "rle8.bmp", bitmap(8, 1), tiny},
        {pictures, "tiny.gif", gif(), tiny},
        {pictures, "24bit.ico", icon(24), tiny},
        {pictures, "32bit.ico", icon(32), tiny},
        {pictures, "png.ico", icon(32, png), tiny},
        {pictures, "tiny.tga", targa(), tiny},
        {pictures, "tiny.mng", mng(encoded(opaque, "png")), tiny},
        {pictures, "tiny.svg", QByteArray(kSvg), QSize(8, 6)},
        {icons, "24bit.ico", icon(24), tiny},
        {icons, "8bit.ico", icon(8), tiny},
        {icons, "32bit.ico", icon(32), tiny},
        {icons, "png.ico", icon(32, png), tiny},
    };
    bool written = true;
    for (const auto& s : seeds)
        written &= seed(s.dir, QString::fromLatin1(s.name), s.bytes, s.size);
    // Whatever else Qt writes: TIFF, WebP, the portable maps, XBM, XPM, ...
    const QStringList done = {"jpeg", "jpg", "png", "bmp", "ico", "cur", "svg", "svgz", "tif"};
    const QImage icon16 = colourImage(16, 16, true);
    for (const QByteArray& format : QImageWriter::supportedImageFormats()) {
        const QString name = QString::fromLatin1(format);
        if (done.contains(name)) continue;
        written &= seed(pictures, QStringLiteral("tiny.") + name,
                        encoded(icon16, format.constData()), icon16.size());
    }
    return written ? 0 : 1;
}
