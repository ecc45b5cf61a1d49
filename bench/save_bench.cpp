// SavePicture of a whole drawing against writing the same number of bytes
// with one write() call into the same folder, in the same run. A run ends
// with the ratio for each size, and the one against a write followed by
// fsync (SavePicture's replace syncs the file before it renames it).
//
//     build/release/bench/save_bench [folder]
// The folder defaults to the system's temporary folder; its disk decides the
// cost of the sync.
#include <benchmark/benchmark.h>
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

// The reference: open, one write() of the bitmap's size, close; with `sync`,
// an fsync before the close.
void writeOnce(benchmark::State& state, bool sync) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<char> bytes(static_cast<std::size_t>(bitmapBytes(width, height)), 'x');
    const std::string path = QDir(folder).filePath("reference.bin").toStdString();
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            (sync && ::fsync(fd) != 0)) {
            state.SkipWithError("the reference write failed");
            if (fd >= 0) ::close(fd);
            break;
        }
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_SingleWrite(benchmark::State& state) { writeOnce(state, false); }
void BM_SingleWriteSynced(benchmark::State& state) { writeOnce(state, true); }

#define DRAWING_SIZES Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_SingleWrite)->DRAWING_SIZES;
BENCHMARK(BM_SingleWriteSynced)->DRAWING_SIZES;
BENCHMARK(BM_SavePicture)->DRAWING_SIZES;

// Console output plus the real time of each benchmark (the median when
// repeated), for the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                times[name] = run.GetAdjustedRealTime();
                medians.insert(name);
            } else if (run.run_type == Run::RT_Iteration && !medians.contains(name)) {
                times[name] = run.GetAdjustedRealTime();
            }
        }
    }
    std::map<std::string, double> times;
    std::set<std::string> medians;
};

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
        if (save == 0 || time("BM_SingleWrite") == 0 || time("BM_SingleWriteSynced") == 0) continue;
        std::printf("SavePicture / one write() at %s: %.2f (/ write() + fsync: %.2f)\n", size,
                    save / time("BM_SingleWrite"), save / time("BM_SingleWriteSynced"));
    }
    benchmark::Shutdown();
    return 0;
}
