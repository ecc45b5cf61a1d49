// GrabWindowArea of a whole screen against a bare MIT-SHM read of the same
// screen in the same run: what the device-context layer and the picture add
// to the server's own copy. A run ends with the ratio for each size. Each
// picture goes before the next grab, as the board drops the one it replaces,
// so the bitmap's shared segment is reused rather than made anew.
//
// Repeated nine times in random order by default (the flags
// --benchmark_repetitions and --benchmark_enable_random_interleaving change
// that). Needs an X server with a screen of at least 3840 x 2160, e.g.
//   Xvfb :78 -screen 0 3840x2160x24 -noreset &
//   DISPLAY=:78 build/release/bench/capture_bench
// Without DISPLAY it says so and runs nothing; sizes larger than the screen
// are skipped.
#include <benchmark/benchmark.h>

#include "ratio_reporter.h"
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "platform/win32/device_context.h"
#include "platform/win32/window.h"
#include "platform/win32/x11_connection.h"

namespace {

bool screenHolds(benchmark::State& state, int width, int height) {
    const xcb_screen_t* screen = win32::X11DefaultScreen();
    if (screen && screen->width_in_pixels >= width && screen->height_in_pixels >= height)
        return true;
    state.SkipWithError("the X screen is smaller than the area");
    return false;
}

void BM_GrabWindowArea(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (!screenHolds(state, width, height)) return;
    const win32::HWND desktop = win32::GetDesktopWindow();
    for (auto _ : state) {
        win32::IPictureDisp picture = capture::GrabWindowArea(desktop, 0, 0, 0, width, height);
        benchmark::DoNotOptimize(picture);
        if (!picture) state.SkipWithError("no picture");
    }
    state.SetBytesProcessed(state.iterations() * width * height * 4);
}

// The display's read alone, without DCs or picture, to show where time goes.
void BM_DisplayRead(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (!screenHolds(state, width, height)) return;
    win32::Display& display = win32::CurrentDisplay();
    for (auto _ : state) {
        QImage pixels = display.read({0, 0, width, height});
        benchmark::DoNotOptimize(pixels);
    }
    state.SetBytesProcessed(state.iterations() * width * height * 4);
}

// The reference: xcb_shm_get_image into a segment attached once.
void BM_ShmGetImage(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (!screenHolds(state, width, height)) return;
    xcb_connection_t* c = win32::X11Connection();
    const xcb_window_t root = win32::X11DefaultScreen()->root;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (address == reinterpret_cast<void*>(-1)) {
        state.SkipWithError("no shared memory");
        return;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, seg, id, 0));
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        std::free(error);
        shmdt(address);
        state.SkipWithError("the server cannot attach the segment");
        return;
    }
    for (auto _ : state) {
        xcb_shm_get_image_reply_t* reply = xcb_shm_get_image_reply(
            c,
            xcb_shm_get_image(c, root, 0, 0, static_cast<std::uint16_t>(width),
                              static_cast<std::uint16_t>(height), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              seg, 0),
            nullptr);
        if (!reply) state.SkipWithError("shm get image failed");
        std::free(reply);
        benchmark::ClobberMemory();
    }
    std::free(xcb_request_check(c, xcb_shm_detach_checked(c, seg)));
    shmdt(address);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

#define SCREEN_SIZES Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ShmGetImage)->SCREEN_SIZES;
BENCHMARK(BM_DisplayRead)->SCREEN_SIZES;
BENCHMARK(BM_GrabWindowArea)->SCREEN_SIZES;

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::printf("capture_bench: DISPLAY is not set; skipped. Run under an X server of "
                    "3840x2160, e.g. `Xvfb :78 -screen 0 3840x2160x24 -noreset`.\n");
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // Repetitions in random order, so that the reference and the grab meet
    // the same load on the machine; the ratios use the medians. Flags given
    // on the command line come later and win.
    std::string repetitions = "--benchmark_repetitions=9";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions.data(), interleaving.data(), aggregates.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (!win32::X11Connection()) {
        std::printf("capture_bench: no X connection; skipped.\n");
        return 0;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* size : {"1920/1080", "3840/2160"}) {
        const auto grab = reporter.times.find(std::string("BM_GrabWindowArea/") + size);
        const auto shm = reporter.times.find(std::string("BM_ShmGetImage/") + size);
        if (grab == reporter.times.end() || shm == reporter.times.end()) continue;
        std::printf("GrabWindowArea / bare MIT-SHM read at %s: %.2f\n", size,
                    grab->second / shm->second);
    }
    benchmark::Shutdown();
    return 0;
}
