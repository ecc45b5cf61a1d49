// Feeds each input as a picture file to LoadPicture, the way the board opens
// a file: the format is found from the content, so one target reaches every
// image reader Qt has. The bytes go into one memory file, opened by its
// /proc path, so no input touches the disk. A refused picture (a RuntimeError)
// is a normal outcome; anything else that escapes is a finding.
#include <sys/mman.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdlib>

#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"

namespace {

int memoryFile = -1;
QString memoryFilePath;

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

    memoryFile = memfd_create("picture", MFD_CLOEXEC);
    if (memoryFile < 0) std::abort();
    memoryFilePath = QStringLiteral("/proc/self/fd/%1").arg(memoryFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(memoryFile, 0) != 0) std::abort();
    if (size > 0 && pwrite(memoryFile, data, size, 0) != static_cast<ssize_t>(size)) std::abort();
    try {
        forms::LoadPicture(memoryFilePath);
    } catch (const forms::RuntimeError&) {
    }
    return 0;
}
