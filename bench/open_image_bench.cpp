// The open of a picture after its dialog (load, fit into pic2, write
// "Saved.bmp", show on pic) of the board's own 1500 x 1154 landscape,
// against `djpeg -bmp` of the same file into a bitmap file, run as a process,
// in the same run. A run ends with the ratio.
//
// On the X server named by DISPLAY when there is one (e.g. under
// scripts/with_x.sh), else on Qt's offscreen platform. Needs djpeg
// (Debian's libjpeg-turbo-progs).
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "board/form3.h"
#include "board/open_image.h"

extern char** environ;

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString landscape = dir.filePath("landscape.jpg");
    std::unique_ptr<Form3> board;
};

Fixture* fixture = nullptr;

bool runDjpeg(const std::string& input, const std::string& output) {
    std::string program = "djpeg";
    std::string bmp = "-bmp", outfile = "-outfile";
    std::string in = input, out = output;
    char* argv[] = {program.data(), bmp.data(), outfile.data(), out.data(), in.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Djpeg(benchmark::State& state) {
    const std::string input = fixture->landscape.toStdString();
    const std::string output = fixture->dir.filePath("djpeg.bmp").toStdString();
    for (auto _ : state)
        if (!runDjpeg(input, output)) {
            state.SkipWithError("djpeg did not run: install libjpeg-turbo-progs");
            return;
        }
}

void BM_OpenFitSaveShow(benchmark::State& state) {
    Form3& board = *fixture->board;
    const QString saved = QDir(board::SavedCopyFolder()).filePath("Saved.bmp");
    for (auto _ : state) {
        board::OpenPictureFile(board, fixture->landscape);
        QApplication::processEvents();
    }
    if (!QFile::exists(saved)) state.SkipWithError("no Saved.bmp written");
}

BENCHMARK(BM_Djpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_OpenFitSaveShow)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    Fixture f;
    fixture = &f;
    if (!QFile::copy(":/assets/landscape.jpg", f.landscape)) {
        std::printf("open_image_bench: cannot write %s\n", qPrintable(f.landscape));
        return 1;
    }
    board::SetSavedCopyFolder(f.dir.path());
    f.board = std::make_unique<Form3>();
    f.board->Show();
    QApplication::processEvents();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto open = reporter.times.find("BM_OpenFitSaveShow/min_time:2.000/real_time");
    const auto djpeg = reporter.times.find("BM_Djpeg/min_time:2.000/real_time");
    if (open != reporter.times.end() && djpeg != reporter.times.end())
        std::printf("open, fit, write Saved.bmp and show / djpeg -bmp (%s): %.2f\n",
                    qPrintable(QApplication::platformName()), open->second / djpeg->second);
    f.board.reset();
    benchmark::Shutdown();
    return 0;
}
