// One pen move on the board (the dot on pic's layer, the ring on the board,
// the colour-key update and the repaint that follows) on boards of 1920 x 1080
// and 3840 x 2160 pixels, against a minimal Qt drawing widget doing the same
// work (a QImage layer, the same dot, an update of the dirty rectangle and the
// repaint it causes), measured the same way in the same run. Then the
// resident memory after 1,000 and after 100,000 moves.
//
// Runs on Qt's offscreen platform with a 3840 x 2160 screen at 96 dpi unless
// QT_QPA_PLATFORM says otherwise; prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "board/form3.h"
#include "platform/forms/app.h"

namespace {

constexpr double kTwipsPerPixel = 15;

// Points spread over `area`, in turn, so that dots do not pile up on one place.
class Walk {
public:
    explicit Walk(QRect area) : area_(area) {}
    QPoint next() {
        x_ += 37;
        if (x_ >= area_.width()) {
            x_ %= area_.width();
            y_ = (y_ + 23) % area_.height();
        }
        return area_.topLeft() + QPoint(x_, y_);
    }

private:
    QRect area_;
    int x_ = 0;
    int y_ = 0;
};

void sendMove(QWidget* widget, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The board at `size` pixels, the surface shown, ready to draw.
std::unique_ptr<Form3> makeBoard(QSize size) {
    auto board = std::make_unique<Form3>();
    board->Show();
    board->setWidth(static_cast<float>(size.width() * kTwipsPerPixel));
    board->setHeight(static_cast<float>(size.height() * kTwipsPerPixel));
    board->Move(0, 0);
    board->Image3_Click();
    forms::DoEvents();
    return board;
}

// One move on pic and what it causes, until the repaint is on the screen.
void boardMove(Form3& board, Walk& walk) {
    sendMove(board.pic.widget(), walk.next());
    QCoreApplication::processEvents();
}

QRect drawArea(const Form3& board) {
    return board.pic.widget()->rect().adjusted(20, 20, -20, -20);
}

// The reference: Scribble's way, a dot where the pen is.
class Reference : public QWidget {
public:
    explicit Reference(QSize size) : layer_(size, QImage::Format_RGB32) {
        setWindowFlag(Qt::FramelessWindowHint);
        setAttribute(Qt::WA_OpaquePaintEvent);
        layer_.fill(Qt::white);
        resize(size);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        if (event->buttons() != Qt::LeftButton) return;
        const QPointF centre = event->position();
        const double radius = 20 / kTwipsPerPixel, reach = radius + 5;
        {
            QPainter painter(&layer_);
            painter.setPen(QPen(Qt::black, 5));
            painter.drawEllipse(centre, radius, radius);
        }
        update(
            QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach).toAlignedRect());
    }
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect dirty = event->rect();
        painter.drawImage(dirty, layer_, dirty);
    }

private:
    QImage layer_;
};

void BM_BoardMove(benchmark::State& state) {
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::unique_ptr<Form3> board = makeBoard(size);
    Walk walk(drawArea(*board));
    for (auto _ : state) boardMove(*board, walk);
}

void BM_ReferenceMove(benchmark::State& state) {
    const QSize size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Reference widget(size);
    widget.show();
    QCoreApplication::processEvents();
    Walk walk(widget.rect().adjusted(20, 20, -20, -20));
    for (auto _ : state) {
        sendMove(&widget, walk.next());
        QCoreApplication::processEvents();
    }
}

// Keeps each benchmark's mean wall time per iteration, for the ratios.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                micros[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> micros;  // median of the repetitions
};

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void reportMemory() {
    const std::unique_ptr<Form3> board = makeBoard({1920, 1080});
    Walk walk(drawArea(*board));
    for (int i = 0; i < 1000; ++i) boardMove(*board, walk);
    const double after1k = residentMiB();
    for (int i = 1000; i < 100000; ++i) boardMove(*board, walk);
    const double after100k = residentMiB();
    std::printf("resident memory after 1,000 moves:   %8.2f MiB\n", after1k);
    std::printf("resident memory after 100,000 moves: %8.2f MiB (%+.2f MiB)\n", after100k,
                after100k - after1k);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QTemporaryDir configDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const QString config = configDir.filePath("screen.json");
        QFile file(config);
        if (!configDir.isValid() || !file.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "pen_bench: cannot write the screen configuration\n");
            return 1;
        }
        file.write(R"({"screens": [{"name": "uhd", "x": 0, "y": 0, "width": 3840, "height": 2160,)"
                   R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        qputenv("QT_QPA_PLATFORM",
                ("offscreen:configfile=" + QDir::toNativeSeparators(config)).toLocal8Bit());
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // First, in a process that has not yet drawn: nothing freed earlier hides a growth.
    reportMemory();

    for (auto* b : {benchmark::RegisterBenchmark("board", BM_BoardMove),
                    benchmark::RegisterBenchmark("reference", BM_ReferenceMove)})
        b->Args({1920, 1080})
            ->Args({3840, 2160})
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(1.0)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);

    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto& t = reporter.micros;
    auto ratio = [&](const char* what, const std::string& a, const std::string& b) {
        if (t.count(a) && t.count(b) && t[b] > 0) std::printf("%-40s %6.2f\n", what, t[a] / t[b]);
    };
    ratio("board 3840x2160 / board 1920x1080", "board/3840/2160", "board/1920/1080");
    ratio("board / reference, 1920x1080", "board/1920/1080", "reference/1920/1080");
    ratio("board / reference, 3840x2160", "board/3840/2160", "reference/3840/2160");
    ratio("reference 3840x2160 / 1920x1080", "reference/3840/2160", "reference/1920/1080");
    return 0;
}
