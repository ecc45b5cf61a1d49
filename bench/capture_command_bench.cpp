// The camera icon's whole click on the real board, from the handler's start
// to the board shown again with both copies, against two bare GrabWindowArea
// calls of the same screen in the same run; then the peak resident memory
// that a click adds, against the size of one screen image.
//
// Needs an X server of 1920 x 1080, e.g.
//   Xvfb :78 -screen 0 1920x1080x24 -noreset &
//   DISPLAY=:78 build/release/bench/capture_command_bench
// or, with a window manager, BOARD_SCREEN=1920x1080x24 scripts/with_x.sh
// build/release/bench/capture_command_bench. Without DISPLAY it says so and
// runs nothing; on a screen of another size it measures that screen.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"

#include <QApplication>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "board/form3.h"
#include "capture/capture.h"
#include "platform/forms/app.h"
#include "platform/win32/window.h"
#include "platform/win32/x11_connection.h"

namespace {

// A field of /proc/self/status in kB; nullopt when it cannot be read.
std::optional<long> statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return std::nullopt;
}

// Resets VmHWM to the current resident size (Linux: 5 in clear_refs).
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

struct Peak {
    long addedKb = -1;
    bool fromReset = false;
};

// The peak resident memory that one click adds above what was resident before it.
Peak measureClick(Form3& board) {
    forms::DoEvents();
    Peak peak;
    peak.fromReset = resetPeak();
    const auto before = peak.fromReset ? statusKb("VmRSS") : statusKb("VmHWM");
    board.Image2_Click();
    const auto after = statusKb("VmHWM");
    if (before && after) peak.addedKb = *after - *before;
    return peak;
}

Form3* theBoard = nullptr;
QSize theScreen;

void BM_CaptureClick(benchmark::State& state) {
    for (auto _ : state) {
        theBoard->Image2_Click();
        benchmark::DoNotOptimize(theBoard->pic2.Picture());
    }
}

// The reference: the two copies alone, each replacing a picture held from
// the last round as the surfaces' pictures are, without the board's moves,
// passes and layers.
void BM_TwoGrabWindowArea(benchmark::State& state) {
    const win32::HWND desktop = win32::GetDesktopWindow();
    win32::IPictureDisp first, second;
    for (auto _ : state) {
        first = capture::GrabWindowArea(desktop, 0, 0, 0, theScreen.width(), theScreen.height());
        second = capture::GrabWindowArea(desktop, 0, 0, 0, theScreen.width(), theScreen.height());
        benchmark::DoNotOptimize(second);
    }
}

BENCHMARK(BM_TwoGrabWindowArea)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureClick)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf(
            "capture_command_bench: DISPLAY is not set; skipped. Run under an X server "
            "of 1920x1080, e.g. `Xvfb :78 -screen 0 1920x1080x24 -noreset`.\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const xcb_screen_t* screen = win32::X11DefaultScreen();
    if (!win32::X11Connection() || !screen) {
        std::printf("capture_command_bench: no X connection; skipped.\n");
        return 0;
    }
    theScreen = QSize(screen->width_in_pixels, screen->height_in_pixels);
    if (theScreen != QSize(1920, 1080))
        std::printf("capture_command_bench: the screen is %dx%d, not 1920x1080; measuring it.\n",
                    theScreen.width(), theScreen.height());

    Form3 board;
    board.Show();
    for (int i = 0; i < 10; ++i) forms::DoEvents();
    theBoard = &board;

    // Memory first, while nothing has run the click yet; then a later click,
    // which makes its copies while the earlier ones are still held.
    const Peak first = measureClick(board);
    const Peak later = measureClick(board);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto click = reporter.times.find("BM_CaptureClick");
    const auto grabs = reporter.times.find("BM_TwoGrabWindowArea");
    if (click != reporter.times.end() && grabs != reporter.times.end())
        std::printf("click / two bare GrabWindowArea at %dx%d: %.2f\n", theScreen.width(),
                    theScreen.height(), click->second / grabs->second);

    const double imageKb = theScreen.width() * theScreen.height() * 4 / 1024.0;
    for (const auto& [what, peak] :
         {std::pair{"first click", first}, std::pair{"later click", later}}) {
        if (peak.addedKb < 0) {
            std::printf("peak memory of the %s: /proc/self/status unreadable\n", what);
            continue;
        }
        std::printf(
            "peak resident memory added by the %s: %ld kB = %.2f screen images "
            "(%s; expected: no more than 5)\n",
            what, peak.addedKb, peak.addedKb / imageKb,
            peak.fromReset ? "VmHWM after, reset to VmRSS before" : "VmHWM after - before");
    }
    benchmark::Shutdown();
    return 0;
}
