// SavePicture of a whole drawing against writing the same number of bytes
// with one write() call into the same folder, in the same run. A run ends
// with the ratio for each size, and two more: against a write followed by an
// fsync, what syncing each save would cost (SavePicture does not sync), and
// against a write beside the file renamed over it, which leaves the cost of
// the encoding alone.
//
//     build/release/bench/save_bench [folder]
// The folder defaults to the system's temporary folder.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/forms/picture_file.h"
#include "platform/win32/picture.h"

namespace {

QString folder;  // set in main

win32::IPictureDisp drawing(int width, int height) {
    QImage pixels(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x) row[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return win32::PictureFromImage(pixels);
}

qint64 bitmapBytes(int width, int height) {
    return 54 + (qint64{width} * 3 + 3) / 4 * 4 * height;
}

void BM_SavePicture(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const win32::IPictureDisp picture = drawing(width, height);
    const QString path = QDir(folder).filePath("drawing.bmp");
    for (auto _ : state) {
        try {
            forms::SavePicture(picture, path);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * bitmapBytes(width, height));
}

enum class Then { Close, Sync, RenameOver };

// The reference: open, one write() of the bitmap's size, close. Beside it,
// the same with an fsync before the close, and written beside the file then
// renamed over it, as SavePicture replaces a file.
void writeOnce(benchmark::State& state, Then then) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<char> bytes(static_cast<std::size_t>(bitmapBytes(width, height)), 'x');
    const std::string path = QDir(folder).filePath("reference.bin").toStdString();
    const std::string beside = path + ".new";
    const std::string& written = then == Then::RenameOver ? beside : path;
    for (auto _ : state) {
        const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool ok = fd >= 0 &&
                  ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                  (then != Then::Sync || ::fsync(fd) == 0);
        if (fd >= 0) ok = ::close(fd) == 0 && ok;
        if (ok && then == Then::RenameOver) ok = ::rename(beside.c_str(), path.c_str()) == 0;
        if (!ok) {
            state.SkipWithError("the reference write failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_SingleWrite(benchmark::State& state) { writeOnce(state, Then::Close); }
void BM_SingleWriteSynced(benchmark::State& state) { writeOnce(state, Then::Sync); }
void BM_SingleWriteRenamed(benchmark::State& state) { writeOnce(state, Then::RenameOver); }

#define DRAWING_SIZES Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SingleWrite)->DRAWING_SIZES;
BENCHMARK(BM_SingleWriteSynced)->DRAWING_SIZES;
BENCHMARK(BM_SingleWriteRenamed)->DRAWING_SIZES;
BENCHMARK(BM_SavePicture)->DRAWING_SIZES;


}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    QTemporaryDir dir(QDir(base).filePath("save_bench-XXXXXX"));
    if (!dir.isValid()) {
        std::printf("save_bench: cannot make a folder in %s\n", qPrintable(base));
        return 1;
    }
    folder = dir.path();
    std::printf("save_bench: writing in %s\n", qPrintable(folder));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"1920/1080", "3840/2160"}) {
        auto time = [&](const char* name) {
            const auto it = reporter.times.find(std::string(name) + "/" + size);
            return it == reporter.times.end() ? 0.0 : it->second;
        };
        const double save = time("BM_SavePicture");
        const double plain = time("BM_SingleWrite");
        const double synced = time("BM_SingleWriteSynced");
        const double renamed = time("BM_SingleWriteRenamed");
        if (save == 0 || plain == 0 || synced == 0 || renamed == 0) continue;
        std::printf("SavePicture / one write() at %s: %.2f (/ write() + fsync: %.2f, "
                    "/ write() beside + rename: %.2f)\n",
                    size, save / plain, save / synced, save / renamed);
    }
    benchmark::Shutdown();
    return 0;
}
