// Feeds each input as a picture file to LoadPicture, the way the board opens
// a file: the format is found from the content, so one target reaches every
// image reader Qt has. The bytes go into one memory file, opened by its
// /proc path, so no input touches the disk. A refused picture (a RuntimeError)
// is a normal outcome; anything else that escapes is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"

namespace {

int memoryFile = -1;
QString memoryFilePath;

// Qt's readers are not instrumented, so libFuzzer sees little of them. How a
// load ends (the format, the reader's reason for refusing with its numbers
// left out, the order of magnitude of the picture's size) is fed back as
// extra coverage instead: an input that ends in a new way is kept.
__attribute__((used, section("__libfuzzer_extra_counters"))) std::uint8_t outcomes[1 << 12];

void record(const QByteArray& format, QString outcome) {
    static const QRegularExpression digits(QStringLiteral("[0-9]+"));
    outcome.replace(digits, QStringLiteral("#"));
    outcomes[qHash(format, qHash(outcome)) % sizeof outcomes] = 1;
}

QString magnitude(const QImage& image) {
    const unsigned longest = static_cast<unsigned>(std::max(image.width(), image.height()));
    return QStringLiteral("1 << %1, alpha %2")
        .arg(longest ? 32 - __builtin_clz(longest) : 0)
        .arg(image.hasAlphaChannel());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Readers warn about every damaged file; that is expected here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // A picture's size reads the screen's DPI, and SVG text needs fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "load_picture_fuzz";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    // The font database fills its caches once, on first use: before the
    // inputs, so that they are not taken for a leak of the first SVG text.
    QImage warmUp(8, 8, QImage::Format_RGB32);
    QPainter(&warmUp).drawText(0, 8, QStringLiteral("A"));

    memoryFile = memfd_create("picture", MFD_CLOEXEC);
    if (memoryFile < 0) std::abort();
    memoryFilePath = QStringLiteral("/proc/self/fd/%1").arg(memoryFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(memoryFile, 0) != 0) std::abort();
    if (size > 0 && pwrite(memoryFile, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = QImageReader::imageFormat(&buffer);
    try {
        const QImage image = forms::LoadPicture(memoryFilePath)->image();
        record(format, magnitude(image));
    } catch (const forms::RuntimeError& e) {
        // The detail is the path, then the reason.
        const QString detail = QString::fromStdString(e.Detail());
        record(format, QString::number(e.Number()) + detail.mid(memoryFilePath.size()));
    }
    return 0;
}
