#include "platform/forms/form.h"

#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPaintEvent>
#include <QPixmap>
#include <QWindow>
#include <cmath>
#include <cstdlib>

#include "platform/forms/app.h"
#include "platform/forms/outline.h"
#include "platform/forms/runtime_error.h"
#include "platform/forms/screen.h"
#include "platform/win32/window.h"
#include "platform/win32/window_frame.h"
#include "platform/win32/x11_connection.h"

namespace forms {

class FormWidget : public QWidget {
public:
    explicit FormWidget(Form* form) : form_(form) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent* event) override { form_->paint(event->region()); }
    void resizeEvent(QResizeEvent*) override { form_->resized(); }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) form_->stateChanged();
        QWidget::changeEvent(event);
    }

private:
    Form* form_;
};

namespace {

int px(double twips, float perPixel) { return static_cast<int>(std::nearbyint(twips / perPixel)); }

}  // namespace

Form::Form() : widget_(new FormWidget(this)) {
    widget_->setAttribute(Qt::WA_DeleteOnClose, false);
    hwnd_ = win32::RegisterWindow(widget_);
}

Form::~Form() {
    win32::UnregisterWindow(hwnd_);
    delete widget_;
}

QWidget* Form::clientWidget() const { return widget_; }
QWidget* Form::widget() const { return widget_; }

QString Form::Caption() const { return widget_->windowTitle(); }
void Form::setCaption(const QString& caption) { widget_->setWindowTitle(caption); }

void Form::setBackColor(OLE_COLOR color) {
    backColor_ = color;
    paintBackground(surface_.rect());
    widget_->update();
}

void Form::setPicture(win32::IPictureDisp picture) {
    picture_ = std::move(picture);
    pictureImage_ = QImage();  // fetched when first painted: the picture may still be in the making
    paintBackground(surface_.rect());
    widget_->update();
}

// Applied when the window is first shown: its pixels may still be decoding now.
void Form::setIcon(const win32::IPictureDisp& icon) {
    icon_ = icon;
    if (shownOnce_) applyIcon();
}

void Form::applyIcon() {
    if (icon_) widget_->setWindowIcon(QIcon(QPixmap::fromImage(icon_->image())));
}

void Form::setClientSize(float width, float height) {
    widget_->resize(px(width, screen().TwipsPerPixelX()), px(height, screen().TwipsPerPixelY()));
}

QMargins Form::frame() const {
    QMargins now;
    if (xcb_connection_t* c = win32::X11Connection()) {
        // The manager tells the frame in _NET_FRAME_EXTENTS, but only while it
        // shows the window: openbox sets them to 0 when it lets a hidden window
        // go, and again only once it has mapped the window anew. Until then the
        // last frame known stands; before the first map, the answer to our request.
        if (widget_->isVisible() && widget_->windowHandle()) {
            const auto id = static_cast<xcb_window_t>(widget_->windowHandle()->winId());
            const auto cookie = xcb_get_window_attributes(c, id);
            const bool read = win32::ReadFrameExtents(widget_, &now);
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(c, cookie, nullptr);
            if (read && attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) frame_ = now;
            std::free(attributes);
        }
    } else if (widget_->windowHandle()) {
        frame_ = widget_->windowHandle()->frameMargins();
    }
    return frame_;
}

float Form::Left() const {
    const int outer = widget_->geometry().x() - frame().left();
    return left_.readBack(outer, pixelsToTwipsX(outer));
}

float Form::Top() const {
    const int outer = widget_->geometry().y() - frame().top();
    return top_.readBack(outer, pixelsToTwipsY(outer));
}

float Form::Width() const {
    const QMargins f = frame();
    const int outer = widget_->width() + f.left() + f.right();
    return width_.readBack(outer, pixelsToTwipsX(outer));
}

float Form::Height() const {
    const QMargins f = frame();
    const int outer = widget_->height() + f.top() + f.bottom();
    return height_.readBack(outer, pixelsToTwipsY(outer));
}

void Form::setClientGeometry(const QRect& rect) {
    if (widget_->geometry() != rect) widget_->setGeometry(rect);
}

void Form::setLeft(float value) {
    const int outer = px(value, screen().TwipsPerPixelX());
    left_ = {value, outer, true};
    QRect g = widget_->geometry();
    g.moveLeft(outer + frame().left());
    setClientGeometry(g);
}

void Form::setTop(float value) {
    const int outer = px(value, screen().TwipsPerPixelY());
    top_ = {value, outer, true};
    QRect g = widget_->geometry();
    g.moveTop(outer + frame().top());
    setClientGeometry(g);
}

void Form::setWidth(float value) {
    if (value < 0) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "Width");
    // A new value is a new size, even where the pixels stay the same.
    if (value != Width()) lastResize_ = QSize();
    const QMargins f = frame();
    const int outer = px(value, screen().TwipsPerPixelX());
    width_ = {value, outer, true};
    QRect g = widget_->geometry();
    g.setWidth(std::max(1, outer - f.left() - f.right()));
    setClientGeometry(g);
    width_.pixels = widget_->width() + f.left() + f.right();
    raiseResizeIfChanged();
}

void Form::setHeight(float value) {
    if (value < 0) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "Height");
    // A new value is a new size, even where the pixels stay the same.
    if (value != Height()) lastResize_ = QSize();
    const QMargins f = frame();
    const int outer = px(value, screen().TwipsPerPixelY());
    height_ = {value, outer, true};
    QRect g = widget_->geometry();
    g.setHeight(std::max(1, outer - f.top() - f.bottom()));
    setClientGeometry(g);
    height_.pixels = widget_->height() + f.top() + f.bottom();
    raiseResizeIfChanged();
}

void Form::Move(float left, float top) {
    const QMargins f = frame();
    const int outerX = px(left, screen().TwipsPerPixelX());
    const int outerY = px(top, screen().TwipsPerPixelY());
    left_ = {left, outerX, true};
    top_ = {top, outerY, true};
    QRect g = widget_->geometry();
    g.moveTo(outerX + f.left(), outerY + f.top());
    setClientGeometry(g);
}

void Form::Show() {
    const bool first = !shownOnce_;
    if (!loaded_) {
        loaded_ = true;
        widget_->winId();  // the window exists, unmapped, while Load runs
        frame_ = win32::RequestFrameExtents(widget_);
        RaiseEvent(Load);
    }
    // Platforms may map a window by its client position, or place it
    // themselves, and lose the outer place: put the remembered place back.
    const QRect place = widget_->geometry();
    if (first) applyIcon();
    widget_->show();
    shownOnce_ = true;
    // Offscreen places a window by its frame at its first show, later than
    // show() returns; on X the place asked for stands from the map on.
    if (first && !win32::X11Connection()) DoEvents();
    setClientGeometry(place);
    raiseResizeIfChanged();
}

void Form::Hide() { widget_->hide(); }

void Form::Circle(float x, float y, float radius, OLE_COLOR color) {
    syncSurface();
    const QPointF centre(toPixelsX(x), toPixelsY(y));
    const double r = toPixelsX(radius);
    const int reach = static_cast<int>(std::ceil(r + drawWidth_)) + 1;
    const QRect bounds =
        QRect(centre.toPoint() - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1)) &
        surface_.rect();
    // Children cover the form; what they cover is not repainted now and is
    // erased before that place next shows, so it is neither drawn nor remembered.
    QRegion seen(bounds);
    for (const QObject* child : widget_->children()) {
        if (!child->isWidgetType()) continue;
        const auto* control = static_cast<const QWidget*>(child);
        if (!control->isHidden() && !control->isWindow() && control->geometry().intersects(bounds))
            seen -= control->geometry();
    }
    if (seen.isEmpty()) return;
    {
        QPainter painter(&surface_);
        painter.setClipRegion(seen);
        DrawOutline(painter, centre, r, drawWidth_, toQColor(color));
    }
    circleDirty_ += seen;
    widget_->update(seen);
}

void Form::paintBackground(QPainter& painter, const QRect& rect) const {
    if (pictureImage_.isNull() && picture_)
        pictureImage_ = picture_->image().convertToFormat(QImage::Format_RGB32);
    painter.fillRect(rect, toQColor(backColor_));
    const QRect pictured = rect & pictureImage_.rect();
    if (!pictured.isEmpty()) painter.drawImage(pictured, pictureImage_, pictured);
}

void Form::paintBackground(const QRect& rect) {
    if (surface_.isNull() || rect.isEmpty()) return;
    QPainter painter(&surface_);
    paintBackground(painter, rect);
}

void Form::paint(const QRegion& region) {
    QPainter painter(widget_);
    // Until a circle is drawn the client area is the background alone.
    if (surface_.isNull()) {
        for (const QRect& r : region) paintBackground(painter, r);
        return;
    }
    syncSurface();
    // A repaint for any other reason than a circle erases the circles there.
    for (const QRect& r : region - circleDirty_) paintBackground(r);
    circleDirty_ -= region;
    for (const QRect& r : region) painter.drawImage(r, surface_, r);
}

// Makes the surface on the first circle and follows the client area's size.
void Form::syncSurface() {
    const QSize size = widget_->size();
    if (surface_.size() == size) return;
    const QImage old = surface_;
    surface_ = QImage(size, QImage::Format_RGB32);
    paintBackground(surface_.rect());
    if (!old.isNull()) {
        QPainter painter(&surface_);
        painter.drawImage(0, 0, old);
    }
}

void Form::resized() {
    if (!surface_.isNull()) syncSurface();
    raiseResizeIfChanged();
}

void Form::stateChanged() {
    lastResize_ = widget_->size();
    RaiseEvent(Resize);
}

void Form::raiseResizeIfChanged() {
    if (!shownOnce_ || widget_->size() == lastResize_) return;
    lastResize_ = widget_->size();
    RaiseEvent(Resize);
}

}  // namespace forms
