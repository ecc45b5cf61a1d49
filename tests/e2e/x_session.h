// What the end-to-end tests need of the X server: the running board, the
// screen's pixels, xdotool for the mouse and keyboard, and plain X windows of
// the test's own to lie beneath the board.
#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace e2e {

// Runs xdotool with the arguments; its standard output, trimmed.
QString xdotool(const QStringList& args);
// Clicks, presses or releases with the real pointer at screen coordinates.
void clickAt(QPoint p, int button = 1);
void moveTo(QPoint p);
void buttonDown(int button = 1);
void buttonUp(int button = 1);
void typeText(const QString& text);
void pressKey(const QString& keysym);

class XSession {
public:
    XSession();
    ~XSession();
    bool ok() const { return connection_ != nullptr; }
    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return screen_->root; }
    QSize screenSize() const { return {screen_->width_in_pixels, screen_->height_in_pixels}; }

    // What the screen shows there now.
    QImage grab(QRect area) const;
    QRgb pixel(QPoint p) const { return grab(QRect(p, QSize(1, 1))).pixel(0, 0); }
    // The client area of a window, in screen coordinates.
    QRect clientRect(xcb_window_t window) const;
    void sync() const;
    // Asks the window to close, as the window manager's close button does.
    void close(xcb_window_t window) const;
    xcb_atom_t atom(const char* name) const;

private:
    xcb_connection_t* connection_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
};

// A plain window of one colour that records the clicks it gets.
class SolidWindow {
public:
    SolidWindow(XSession& x, QRect rect, QRgb colour, const char* title);
    ~SolidWindow();
    xcb_window_t id() const { return window_; }
    // Handles what has arrived; true if a button press reached the window.
    bool wasClicked();
    void raise();

private:
    XSession& x_;
    xcb_window_t window_;
    bool clicked_ = false;
};

// The program, started on the current display, stopped when this goes.
class BoardProcess {
public:
    explicit BoardProcess(const QStringList& env = {});
    ~BoardProcess();
    // Waits for the board's window; 0 when it did not come.
    xcb_window_t waitForWindow(int timeoutMs = 10000);
    bool running();
    int exitCode() const { return exitCode_; }

private:
    pid_t pid_ = -1;
    int exitCode_ = -1;
};

// Polls `condition` until it holds or `timeoutMs` passes.
template <class F>
bool waitUntil(F condition, int timeoutMs = 5000);

// The caption of the board.
QString boardCaption();

}  // namespace e2e

#include <QElapsedTimer>
#include <QThread>

template <class F>
bool e2e::waitUntil(F condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (condition()) return true;
        QThread::msleep(20);
    }
    return condition();
}
