/*
 * Drives and observes the board from outside: input goes through the xdotool program, while
 * pixels, window geometry and test windows go through an xcb connection. xcb requests are
 * buffered, so code that relies on their effect flushes or makes a round trip with sync first.
 * BoardProcess owns the spawned program, finds its window by caption and records its exit code
 * once it has ended.
 */
#include "e2e/x_session.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace e2e {

QString boardCaption() { return QString::fromUtf8("برنامج فورتاني  للشروحات"); }

// Blocks until the tool exits, for ten seconds at most, so successive inputs keep their order. If
// the tool cannot start, the result is an empty string.
QString xdotool(const QStringList& args) {
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

void moveTo(QPoint p) {
    // --sync waits for a movement, which never comes when the pointer is there already.
    const QStringList at = xdotool({"getmouselocation", "--shell"}).split('\n');
    // Compares whole lines, so X=30 does not match a pointer at X=300.
    if (at.contains(QStringLiteral("X=%1").arg(p.x())) && at.contains(QStringLiteral("Y=%1").arg(p.y())))
        return;
    xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
}
void clickAt(QPoint p, int button) {
    moveTo(p);
    xdotool({"click", QString::number(button)});
}
void buttonDown(int button) { xdotool({"mousedown", QString::number(button)}); }
void buttonUp(int button) { xdotool({"mouseup", QString::number(button)}); }
void typeText(const QString& text) { xdotool({"type", "--delay", "20", text}); }
void pressKey(const QString& keysym) { xdotool({"key", keysym}); }

XSession::XSession() {
    connection_ = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even on failure, and that too must be released with
    // xcb_disconnect. The null pointer left behind tells the destructor there is nothing to close.
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
}

XSession::~XSession() {
    if (connection_) xcb_disconnect(connection_);
}

// The server handles a connection's requests in order, so once this reply is back, all earlier
// ones have been processed. The reply itself is of no interest.
void XSession::sync() const { std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr)); }

xcb_atom_t XSession::atom(const char* name) const {
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return a;
}

// Asks the program to close its own window, as a manager's close button does, instead of
// destroying it from outside. The program can then end normally with its own exit code.
void XSession::close(xcb_window_t window) const {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
}

QImage XSession::grab(QRect area) const {
    QImage image(area.size(), QImage::Format_RGB32);
    // If the server refuses the area, for instance because it reaches off the screen, the caller
    // gets this black image in the size asked for.
    image.fill(Qt::black);
    auto* reply = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, area.x(), area.y(),
                      area.width(), area.height(), ~0u),
        nullptr);
    if (!reply) return image;
    const auto* data = xcb_get_image_data(reply);
    const int length = xcb_get_image_data_length(reply);
    const int stride = area.width() * 4;
    // Copies whole rows only and stops where the reply ends. At 200 px wide a row takes 800 bytes,
    // so row y needs (y + 1) * 800 bytes.
    for (int y = 0; y < area.height() && (y + 1) * stride <= length; ++y)
        std::memcpy(image.scanLine(y), data + y * stride, stride);
    std::free(reply);
    return image;
}

QRect XSession::clientRect(xcb_window_t window) const {
    auto* geometry = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    if (!geometry) return {};
    // The geometry's own position is relative to the parent, which may be the manager's frame, so
    // the client's origin is translated to the root window. Size still comes from the geometry.
    auto* moved = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, screen_->root, 0, 0), nullptr);
    QRect rect;
    if (moved) rect = QRect(moved->dst_x, moved->dst_y, geometry->width, geometry->height);
    std::free(moved);
    std::free(geometry);
    return rect;
}

SolidWindow::SolidWindow(XSession& x, QRect rect, QRgb colour, const char* title) : x_(x) {
    xcb_connection_t* c = x.connection();
    window_ = xcb_generate_id(c);
    // The values must stand in the order of their mask bits: background pixel first, then event
    // mask. Selecting button presses is what lets wasClicked see them.
    const uint32_t values[] = {colour & 0xFFFFFF, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, x.root(), rect.x(), rect.y(), rect.width(),
                      rect.height(), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::strlen(title), title);
    // Ask the manager to keep the place asked for.
    uint32_t hints[18] = {};
    hints[0] = 1 | 2 | 4 | 8;  // USPosition, USSize, PPosition, PSize
    hints[1] = rect.x();
    hints[2] = rect.y();
    hints[3] = rect.width();
    hints[4] = rect.height();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_map_window(c, window_);
    xcb_flush(c);
    x.sync();
}

SolidWindow::~SolidWindow() {
    xcb_destroy_window(x_.connection(), window_);
    xcb_flush(x_.connection());
}

void SolidWindow::raise() {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x_.connection(), window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(x_.connection());
    x_.sync();
}

bool SolidWindow::wasClicked() {
    // The round trip brings events the server has already sent into the queue, which the loop then
    // empties without blocking.
    x_.sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(x_.connection())) {
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7F) == XCB_BUTTON_PRESS &&
            reinterpret_cast<xcb_button_press_event_t*>(event)->event == window_)
            clicked_ = true;
        std::free(event);
    }
    // Stays true after the first press, since nothing here resets it.
    return clicked_;
}

BoardProcess::BoardProcess(const QStringList& env) {
    std::vector<std::string> strings;
    for (char** e = environ; *e; ++e) strings.emplace_back(*e);
    for (const QString& e : env) strings.push_back(e.toStdString());
    std::vector<char*> envp;
    // Pointers are taken only after the last string is added, because growth of the vector could
    // move the strings and leave earlier pointers dangling.
    for (auto& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(BOARD_EXECUTABLE), nullptr};
    // posix_spawn reports failure by its return value. With pid_ at -1, running() is false and the
    // destructor signals nothing.
    if (posix_spawn(&pid_, BOARD_EXECUTABLE, nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
}

BoardProcess::~BoardProcess() {
    if (running()) {
        ::kill(pid_, SIGTERM);
        // Waiting after the signal collects the child, so no zombie is left and the board is gone
        // before the next test starts one.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

bool BoardProcess::running() {
    // A collected process must not be waited for again, so a recorded exit code settles the
    // answer.
    if (pid_ <= 0 || exitCode_ >= 0) return false;
    int status = 0;
    // With WNOHANG, waitpid returns 0 at once while the child still runs.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // A board ended by a signal has no exit status and gets 128, so it cannot pass for a clean
        // exit with 0.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        return false;
    }
    return true;
}

xcb_window_t BoardProcess::waitForWindow(int timeoutMs) {
    xcb_window_t found = 0;
    waitUntil(
        [&] {
            const QString out = xdotool({"search", "--onlyvisible", "--name", boardCaption()});
            if (!out.isEmpty()) found = out.split('\n').first().toUInt();
            // Gives up early when the process has ended, as no window can come any more; the
            // result is then 0, as on a timeout.
            return found != 0 || !running();
        },
        timeoutMs);
    return found;
}

}  // namespace e2e
