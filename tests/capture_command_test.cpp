// The camera icon's command on the simulated display, driven through Qt: the
// size limits and their order, the passes of the message loop, the board
// hidden and moved away at both copies, the two copies and their sizes, the
// place the board comes back to, and no handle left behind.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/app.h"
#include "platform/forms/screen.h"
#include "platform/win32/device_context.h"
#include "platform/win32/handle_table.h"
#include "platform/win32/window.h"
#include "support/board_fixture.h"

using namespace win32;

namespace {

// Pixels that differ from read to read, so a copy tells which read made it.
QImage screenPixels(QSize size, int read) {
    // Red repeats every 256 columns and green every 256 rows, so blue adds the number of the
    // 256-pixel block: a copy shifted by a whole block still differs. The read number moves red by
    // 40 and blue by 1, so pixel (0, 0) is (0, 0, 0) at read 0 and (40, 0, 1) at read 1.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] =
                qRgb((x + 40 * read) & 255, (y * 3) & 255, (x / 256 + y / 256 * 8 + read) & 255);
    }
    return image;
}

// A display that reports each read of its pixels, then changes them.
class WatchedDisplay : public SimulatedDisplay {
public:
    WatchedDisplay(QSize size, std::function<void()> onRead)
        : SimulatedDisplay(screenPixels(size, 0)), onRead_(std::move(onRead)) {}
    int reads() const { return reads_; }

protected:
    void copyScreen(const QRect& area, QImage& target, QPoint at) override {
        // The order matters: the target gets the present pixels, then the callback records the
        // moment, and only then do the pixels change. Read n, counted from 0, thus delivers
        // screenPixels(size(), n).
        SimulatedDisplay::copyScreen(area, target, at);
        onRead_();
        setPixels(screenPixels(size(), ++reads_));
    }

private:
    std::function<void()> onRead_;
    int reads_ = 0;
};

// Counts rounds of posted events: its event posts itself again each time it
// is handled, and Qt holds an event posted during a round for the next one.
class LoopRounds : public QObject {
public:
    LoopRounds() { post(); }
    int count() const { return rounds_; }

protected:
    bool event(QEvent* event) override {
        if (event->type() != kRound) return QObject::event(event);
        ++rounds_;
        // Posting anew before returning keeps one event waiting for the next round, so count()
        // goes on rising for as long as the loop runs.
        post();
        return true;
    }

private:
    static constexpr QEvent::Type kRound = static_cast<QEvent::Type>(QEvent::User + 17);
    void post() { QCoreApplication::postEvent(this, new QEvent(kRound)); }
    int rounds_ = 0;
};

// What the board was doing at one moment of the click.
struct Moment {
    bool visible;
    float left, top, width, height;
    int rounds;
    std::size_t calls;  // entries in the call log by then
};

class CaptureCommandTest : public testing_support::BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        desktop = GetDesktopWindow();
        screenSize = QGuiApplication::primaryScreen()->size();
        auto display =
            std::make_unique<WatchedDisplay>(screenSize, [this] { atReads.push_back(now()); });
        watched = display.get();
        guard.emplace(std::move(display));
        // A pass of the message loop is what one DoEvents does, in rounds.
        rounds.emplace();
        // One DoEvents may take several rounds, so the number is measured and the tests multiply
        // it. Zero would make a check such as 50 * roundsPerPass hold for no passes at all, hence
        // the assertion.
        const int before = rounds->count();
        forms::DoEvents();
        roundsPerPass = rounds->count() - before;
        ASSERT_GT(roundsPerPass, 0);

        // The handler is copied and captured by value, since this local is gone when SetUp returns
        // and the replacement must call the board's own handler between the two snapshots.
        const auto click = board->Image2.Click;
        board->Image2.Click = [this, click] {
            atStart = now();
            click();
            atEnd = now();
        };
        const auto resize = board->Resize;
        board->Resize = [this, resize] {
            atResizes.push_back(now());
            resize();
        };
        // Drops what the set-up logged, so the log holds only what the test causes.
        callLog().clear();
        callLog().enable();
    }

    void TearDown() override {
        callLog().enable(false);
        callLog().clear();
        // The base fixture is torn down while the display and rounds still exist, and rounds goes
        // last: the display's callback and the wrapped handlers call now(), which reads it.
        BoardTest::TearDown();
        guard.reset();
        rounds.reset();
    }

    Moment now() const {
        return {board->widget()->isVisible(),
                board->Left(),
                board->Top(),
                board->Width(),
                board->Height(),
                rounds->count(),
                callLog().entries().size()};
    }

    void clickCamera() {
        // Resizes and reads of earlier steps, such as a test's own setWidth, are dropped; atStart
        // and atEnd are simply overwritten by the click.
        atReads.clear();
        atResizes.clear();
        QTest::mouseClick(board->Image2.widget(), Qt::LeftButton);
    }

    // Keeps the order of the log, which clickCamera does not clear, so the calls of several clicks
    // add up.
    std::vector<CallRecord> callsNamed(const std::string& name) const {
        std::vector<CallRecord> out;
        for (const CallRecord& r : callLog().entries())
            if (r.name == name) out.push_back(r);
        return out;
    }

    HWND desktop = 0;
    QSize screenSize;
    WatchedDisplay* watched = nullptr;
    std::optional<ScopedDisplay> guard;
    std::optional<LoopRounds> rounds;
    int roundsPerPass = 0;
    Moment atStart{}, atEnd{};
    std::vector<Moment> atReads, atResizes;
};

TEST_F(CaptureCommandTest, SizeLimitsComeFirstWidthBeforeHeight) {
    struct Case {
        const char* what;
        float width, height;
        // Too wide becomes 20000, but too high becomes 8000 and not the limit of 9000, so heights
        // of 8500 and 9000 stay as they are. With both over, width goes first: 20001 by 9001
        // passes through 20000 by 9001 to 20000 by 8000.
        std::vector<std::pair<float, float>> resizes;  // the size at each resize, in order
    } cases[] = {
        {"within both", 17145, 8000, {}},
        {"exactly 20000 wide", 20000, 8500, {}},
        {"20001 wide", 20001, 8500, {{20000, 8500}}},
        {"between 8000 and 9000 high", 18000, 8500, {}},
        {"exactly 9000 high", 18000, 9000, {}},
        {"9001 high", 18000, 9001, {{18000, 8000}}},
        {"over both", 20001, 9001, {{20000, 9001}, {20000, 8000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->setWidth(c.width);
        board->setHeight(c.height);
        settle();
        const float left = board->Left();
        clickCamera();
        ASSERT_EQ(atResizes.size(), c.resizes.size());
        for (std::size_t i = 0; i < c.resizes.size(); ++i) {
            EXPECT_FLOAT_EQ(atResizes[i].width, c.resizes[i].first);
            EXPECT_FLOAT_EQ(atResizes[i].height, c.resizes[i].second);
            // Before the move, the hide and any copy.
            EXPECT_TRUE(atResizes[i].visible);
            EXPECT_FLOAT_EQ(atResizes[i].left, left);
            // An unchanged log length shows that no logged call came before the resize.
            EXPECT_EQ(atResizes[i].calls, atStart.calls);
        }
        // With no resize expected, the size set above must stand. The conditional yields a
        // temporary pair, which the const reference keeps alive.
        const auto& last = c.resizes.empty() ? std::pair{c.width, c.height} : c.resizes.back();
        EXPECT_FLOAT_EQ(board->Width(), last.first);
        EXPECT_FLOAT_EQ(board->Height(), last.second);
        EXPECT_FLOAT_EQ(board->pic.Width(), last.first - 1500)
            << "the resize handler laid out again";
        EXPECT_FLOAT_EQ(board->Image2.Left(), last.first - 1000);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureCommandTest, TheBoardComesBackAtAWholeLeftAndExactlyItsTop) {
    struct Case {
        float left, top, leftAfter;
    } cases[] = {
        {2572.5f, 1234.5f, 2572},  // ties go to even
        {2587.5f, 1500.25f, 2588}, {-1012.5f, -200.75f, -1012},
        {3000.4f, 0.5f, 3000},     {4500, 3000, 4500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Left " << c.left << ", Top " << c.top);
        board->setLeft(c.left);
        board->setTop(c.top);
        clickCamera();
        ASSERT_EQ(atReads.size(), 2u);
        // The move keeps the fraction of Left and only the return rounds it: a Left of 2572.5 is
        // seen here as the screen's width plus 2572.5 and ends as 2572.
        for (const Moment& read : atReads) {
            // One screen width to the right, at the board's height as its top.
            EXPECT_FLOAT_EQ(read.left, forms::screen().Width() + c.left);
            EXPECT_FLOAT_EQ(read.top, board->Height());
        }
        EXPECT_TRUE(board->widget()->isVisible());
        EXPECT_EQ(board->Left(), c.leftAfter);
        // Compared exactly, not with FLOAT_EQ, since the top must come back with its fraction, as
        // in 1234.5.
        EXPECT_EQ(board->Top(), c.top);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureCommandTest, TheBoardIsHiddenForBothCopiesAfterFiftyOnePasses) {
    std::vector<std::pair<QEvent::Type, Moment>> shows;
    struct Watch : QObject {
        std::function<void(QEvent::Type)> seen;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide || e->type() == QEvent::Show) seen(e->type());
            // False lets the board's widget handle the event as usual.
            return false;
        }
    } watch;
    watch.seen = [&](QEvent::Type type) { shows.push_back({type, now()}); };
    board->widget()->installEventFilter(&watch);
    clickCamera();
    board->widget()->removeEventFilter(&watch);

    ASSERT_EQ(shows.size(), 2u);
    ASSERT_EQ(shows[0].first, QEvent::Hide);
    ASSERT_EQ(shows[1].first, QEvent::Show);
    const Moment& hidden = shows[0].second;
    const Moment& shown = shows[1].second;
    ASSERT_EQ(atReads.size(), 2u);
    EXPECT_EQ(hidden.rounds - atStart.rounds, roundsPerPass) << "one pass before the hide";
    EXPECT_EQ(hidden.calls, atStart.calls) << "hidden before any call of the capture";
    // Both reads must lie equally far from the hide, so there is no pass between the two copies.
    // One pass before the hide and 50 after it make the 51.
    for (const Moment& read : atReads) {
        EXPECT_FALSE(read.visible);
        EXPECT_EQ(read.rounds - hidden.rounds, 50 * roundsPerPass) << "fifty more after it";
    }
    EXPECT_EQ(shown.rounds, atReads[0].rounds);
    EXPECT_EQ(atEnd.rounds, atReads[0].rounds) << "no pass from the copies to the end";

    // Both copies of the desktop's whole window, from (0, 0) at the screen's size.
    const auto windowDCs = callsNamed("GetWindowDC");
    ASSERT_EQ(windowDCs.size(), 2u);
    for (const CallRecord& r : windowDCs) EXPECT_EQ(r.args, std::vector<std::int64_t>{desktop});
    EXPECT_TRUE(callsNamed("GetDC").empty());
    const auto blits = callsNamed("BitBlt");
    ASSERT_EQ(blits.size(), 2u);
    // BitBlt's arguments by position: 3 and 4 are the width and height, 6 and 7 the source's
    // corner, 8 the raster operation.
    for (const CallRecord& r : blits) {
        ASSERT_EQ(r.args.size(), 9u);
        EXPECT_EQ(r.args[3], screenSize.width());
        EXPECT_EQ(r.args[4], screenSize.height());
        EXPECT_EQ(r.args[6], 0);
        EXPECT_EQ(r.args[7], 0);
        EXPECT_EQ(r.args[8], SRCCOPY);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureCommandTest, EachClickMakesTwoNewCopiesOfTheScreenAsItWasThen) {
    // A red circle that must be gone after the click; the comparison of the layer below would find
    // it.
    board->pic.Circle(300, 300, 100, 0x000000FF);
    std::vector<IPictureDisp> seen;
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click ? "second click" : "first click");
        // Each click reads the screen twice, so pic must hold pattern firstRead and pic2 the one
        // after it.
        const int firstRead = watched->reads();
        clickCamera();
        const IPictureDisp shot = board->pic.Picture();
        const IPictureDisp second = board->pic2.Picture();
        ASSERT_TRUE(shot);
        ASSERT_TRUE(second);
        // Empty at the first click; at the second it holds the first click's two pictures, and
        // both new ones must differ from them.
        for (const IPictureDisp& earlier : seen) {
            EXPECT_NE(shot, earlier);
            EXPECT_NE(second, earlier);
        }
        EXPECT_NE(shot, second);
        EXPECT_NE(shot->Handle(), second->Handle()) << "each has a bitmap of its own";
        // Brought to the format of the expected image first, because images of different formats
        // do not compare equal.
        EXPECT_EQ(shot->image().convertToFormat(QImage::Format_RGB32),
                  screenPixels(screenSize, firstRead));
        EXPECT_EQ(second->image().convertToFormat(QImage::Format_RGB32),
                  screenPixels(screenSize, firstRead + 1))
            << "pic2's copy is made after pic's";
        seen.push_back(shot);
        seen.push_back(second);

        // pic shows the screen's top left one pixel to one pixel, white beyond
        // it if pic is the larger, and nothing drawn before.
        EXPECT_TRUE(board->pic.Visible());
        const QImage layer = board->pic.layer();
        QImage expected(layer.size(), QImage::Format_RGB32);
        expected.fill(Qt::white);
        // The painter is a temporary and ends with this statement, so the image is finished before
        // it is compared; what lies beyond its edge is cut off.
        QPainter(&expected).drawImage(0, 0, screenPixels(screenSize, firstRead));
        EXPECT_EQ(layer, expected);
        EXPECT_FLOAT_EQ(board->pic.Width(), board->Width() - 1500) << "pic keeps its size";
        // pic2 takes the screenshot's size and stays hidden.
        EXPECT_EQ(board->pic2.clientSize(), screenSize);
        EXPECT_FALSE(board->pic2.Visible());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(CaptureCommandTest, ReleasingThePicturesLeavesNoHandle) {
    const std::size_t before = handles().alive();
    clickCamera();
    clickCamera();
    EXPECT_EQ(handles().alive(ObjectKind::DeviceContext), 0u);
    // Two clicks make four bitmaps, yet only two more handles may be alive: the second click's
    // pictures replace the first's, which must free theirs.
    EXPECT_EQ(handles().alive(), before + 2) << "the two pictures' bitmaps, no more";
    board->pic.setPicture(nullptr);
    board->pic2.setPicture(nullptr);
    EXPECT_EQ(handles().alive(), before);
}

TEST_F(CaptureCommandTest, APictureThatIsNotMadeLeavesTheSurfaceWhite) {
    const std::size_t before = handles().alive();
    const QSize pic2Size = board->pic2.clientSize();
    SetPictureCreationFails(true);
    clickCamera();
    SetPictureCreationFails(false);
    // A missing picture is not a run-time error: the command goes on, shows pic and still leaves
    // no bitmap behind.
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(board->pic.Picture());
    EXPECT_FALSE(board->pic2.Picture());
    EXPECT_TRUE(board->pic.Visible());
    QImage white(board->pic.layer().size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(board->pic.layer(), white);
    EXPECT_EQ(board->pic2.clientSize(), pic2Size);
    EXPECT_EQ(handles().alive(), before);
}

// 192 dpi: 7.5 twips per pixel become 8 before the division, so the screen's
// 28800 twips give 3600 pixels, not 3840.
using CaptureCommandHighDpiTest = CaptureCommandTest;

TEST_F(CaptureCommandHighDpiTest, ScreenPixelsComeFromWholeNumbersOfTwips) {
    // The test holds only on this screen, whose real size is 28800 / 7.5 = 3840 by 16200 / 7.5 =
    // 2160 pixels, against the expected 28800 / 8 = 3600 by 16200 / 8 = 2025.
    ASSERT_FLOAT_EQ(forms::screen().TwipsPerPixelX(), 7.5f);
    ASSERT_FLOAT_EQ(forms::screen().Width(), 28800);
    ASSERT_FLOAT_EQ(forms::screen().Height(), 16200);
    clickCamera();
    const auto bitmaps = callsNamed("CreateCompatibleBitmap");
    ASSERT_EQ(bitmaps.size(), 2u);
    // The first argument, the device context, is compared with itself, so only the size is tested.
    for (const CallRecord& r : bitmaps)
        EXPECT_EQ(r.args, (std::vector<std::int64_t>{r.args[0], 3600, 2025}));
    for (const CallRecord& r : callsNamed("BitBlt")) {
        EXPECT_EQ(r.args[3], 3600);
        EXPECT_EQ(r.args[4], 2025);
    }
    EXPECT_EQ(board->pic2.clientSize(), QSize(3600, 2025));
    ASSERT_TRUE(board->pic.Picture());
    EXPECT_EQ(board->pic.Picture()->image().size(), QSize(3600, 2025));
    EXPECT_TRUE(errors.empty());
}

}  // namespace
