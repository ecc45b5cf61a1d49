// What keeping the colour key up to date costs on a 3840 x 2160 window, after
// a 16 x 16 repaint against after a whole-window one: the examination alone
// (the copy of the shape and the spans to send), and whole repaints through
// Qt with and without the key. Runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise; prints the ratios at the end.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <map>
#include <string>

#include "platform/win32/color_key.h"
#include "platform/win32/x11_shape.h"

namespace {

constexpr QRgb kKey = 0xFFFF00FF;
const QSize kWindow(3840, 2160);
const QRect kSmall(1004, 1004, 16, 16);

// A board with many drawn items; `shift` moves them so that every item
// changes the shape.
QImage Board(int shift) {
    QImage image(kWindow, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kKey));
    QPainter painter(&image);
    for (int y = 0; y < kWindow.height(); y += 48)
        for (int x = 0; x < kWindow.width(); x += 48)
            painter.fillRect(x + shift, y + shift, 24, 24, Qt::white);
    return image;
}

void KeyExamination(benchmark::State& state, QRect rect) {
    const QImage boards[] = {Board(0), Board(8)};
    win32::ShapeCopy copy;
    win32::ShapeDelta delta;
    copy.reset(kWindow);
    copy.update(boards[0], QRect(QPoint(), kWindow), kKey, delta);
    int turn = 0;
    std::size_t rectangles = 0;
    for (auto _ : state) {
        turn ^= 1;
        delta.clear();
        copy.update(boards[turn], rect, kKey, delta);
        rectangles += delta.added.size() + delta.removed.size();
    }
    state.counters["rectangles"] =
        benchmark::Counter(double(rectangles), benchmark::Counter::kAvgIterations);
}

// Fills what it repaints with the key or white, in turn.
class Flipping : public QWidget {
  public:
    Flipping() {
        setWindowFlag(Qt::FramelessWindowHint);
        resize(kWindow);
    }
    bool opaque = false;

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), opaque ? QColor(Qt::white) : QColor::fromRgb(kKey));
    }
};

void Repaint(benchmark::State& state, QRect rect, bool keyed) {
    Flipping widget;
    if (keyed) win32::SetColorKey(&widget, kKey);
    widget.show();
    QElapsedTimer timer;
    timer.start();
    while (!widget.windowHandle()->isExposed() && timer.elapsed() < 5000)
        QCoreApplication::processEvents();
    widget.repaint();
    const std::uint64_t examinedBefore = win32::ColorKeyOf(&widget).pixelsExamined;
    for (auto _ : state) {
        widget.opaque = !widget.opaque;
        widget.repaint(rect);
    }
    if (keyed) {
        const double examined = double(win32::ColorKeyOf(&widget).pixelsExamined - examinedBefore);
        state.counters["examined"] =
            benchmark::Counter(examined, benchmark::Counter::kAvgIterations);
    }
}

// Keeps each benchmark's mean wall time per iteration, for the ratios.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.iterations > 0)
                seconds[run.run_name.function_name] =
                    run.real_accumulated_time / double(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QRect whole(QPoint(), kWindow);
    auto add = [](const char* name, auto&& function) {
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
    };
    add("key/16x16", [&](benchmark::State& s) { KeyExamination(s, kSmall); });
    add("key/whole", [&](benchmark::State& s) { KeyExamination(s, whole); });
    add("repaint/16x16/keyed", [&](benchmark::State& s) { Repaint(s, kSmall, true); });
    add("repaint/16x16/unkeyed", [&](benchmark::State& s) { Repaint(s, kSmall, false); });
    add("repaint/whole/keyed", [&](benchmark::State& s) { Repaint(s, whole, true); });
    add("repaint/whole/unkeyed", [&](benchmark::State& s) { Repaint(s, whole, false); });

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& t = reporter.seconds;
    auto ratio = [&](const char* what, double share, double all) {
        if (all > 0) std::printf("%-58s %7.3f %%\n", what, 100.0 * share / all);
    };
    if (t.count("key/16x16") && t.count("key/whole"))
        ratio("key after 16x16 repaint / key after whole-window update", t["key/16x16"],
              t["key/whole"]);
    if (t.size() == 6) {
        const double small = t["repaint/16x16/keyed"] - t["repaint/16x16/unkeyed"];
        const double all = t["repaint/whole/keyed"] - t["repaint/whole/unkeyed"];
        ratio("through Qt: key cost, 16x16 / whole window", small, all);
        ratio("through Qt: key cost of 16x16 / whole-window repaint", small,
              t["repaint/whole/unkeyed"]);
    }
    return 0;
}
