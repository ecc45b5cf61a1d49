// Start-up to the first shown frame: the board against a minimal Qt Widgets
// window started the same way. Needs an X server (run under
// scripts/with_x.sh); each start is timed from the spawn until the window is
// mapped and its pixels are on the screen.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

struct X {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t netWmName = XCB_ATOM_NONE;
    X() {
        c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            c = nullptr;
            return;
        }
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"), nullptr);
        if (reply) netWmName = reply->atom;
        std::free(reply);
    }
    ~X() {
        if (c) xcb_disconnect(c);
    }
};

// A viewable top-level client whose name is `title`, and whose centre no
// longer shows what was there before it came.
bool shown(X& x, const std::string& title, std::uint32_t background) {
    auto* tree = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.root), nullptr);
    if (!tree) return false;
    bool found = false;
    const xcb_window_t* frames = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        // The manager reparents clients into frames: look one level down too.
        auto* sub = xcb_query_tree_reply(x.c, xcb_query_tree(x.c, frames[i]), nullptr);
        std::vector<xcb_window_t> candidates{frames[i]};
        if (sub) {
            const xcb_window_t* kids = xcb_query_tree_children(sub);
            candidates.insert(candidates.end(), kids, kids + xcb_query_tree_children_length(sub));
            std::free(sub);
        }
        for (xcb_window_t w : candidates) {
            auto* name = xcb_get_property_reply(
                x.c, xcb_get_property(x.c, 0, w, x.netWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
            const bool match = name && std::string(static_cast<const char*>(xcb_get_property_value(name)),
                                                   xcb_get_property_value_length(name)) == title;
            std::free(name);
            if (!match) continue;
            auto* attrs = xcb_get_window_attributes_reply(x.c, xcb_get_window_attributes(x.c, w), nullptr);
            const bool viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(attrs);
            if (!viewable) continue;
            // Painted: the window's top-right area (the column, or the plain
            // window's background) differs from the root's colour.
            auto* geo = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, w), nullptr);
            auto* pos = xcb_translate_coordinates_reply(x.c, xcb_translate_coordinates(x.c, w, x.root, 0, 0), nullptr);
            if (geo && pos) {
                const int px = pos->dst_x + geo->width - 45, py = pos->dst_y + 52;
                auto* img = xcb_get_image_reply(
                    x.c, xcb_get_image(x.c, XCB_IMAGE_FORMAT_Z_PIXMAP, x.root, px, py, 1, 1, ~0u), nullptr);
                if (img && xcb_get_image_data_length(img) >= 4) {
                    std::uint32_t pixel;
                    std::memcpy(&pixel, xcb_get_image_data(img), 4);
                    found = (pixel & 0xFFFFFF) != background;
                }
                std::free(img);
            }
            std::free(geo);
            std::free(pos);
            if (found) break;
        }
    }
    std::free(tree);
    return found;
}

// Seconds from the spawn until the window is shown; negative when it never was.
double startUntilShown(X& x, const char* program, const std::string& title) {
    constexpr std::uint32_t kBackground = 0x000000;  // Xvfb's root is black
    pid_t pid = -1;
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) return -1;
    bool seen = false;
    while (!(seen = shown(x, title, kBackground)) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    return seen ? seconds : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The two programs start in turn, so that the machine's load falls on both alike.
void BM_StartBoardAgainstReferenceWindow(benchmark::State& state) {
    X x;
    if (!x.c) {
        state.SkipWithError("no X display: run under scripts/with_x.sh");
        return;
    }
    std::vector<double> reference, board;
    for (auto _ : state) {
        const double r = startUntilShown(x, BOARD_REFERENCE_WINDOW, "reference window");
        const double b = startUntilShown(x, BOARD_EXECUTABLE, "برنامج فورتاني  للشروحات");
        if (r < 0 || b < 0) {
            state.SkipWithError("a window did not show");
            return;
        }
        reference.push_back(r);
        board.push_back(b);
        state.SetIterationTime(b);
    }
    state.counters["reference_ms"] = median(reference) * 1000;
    state.counters["board_ms"] = median(board) * 1000;
    state.counters["ratio"] = median(board) / median(reference);
}

}  // namespace

BENCHMARK(BM_StartBoardAgainstReferenceWindow)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
