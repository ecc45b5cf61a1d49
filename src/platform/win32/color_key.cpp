#include "platform/win32/color_key.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QWindow>
#include <QtMath>

#include "platform/win32/x11_connection.h"
#include "platform/win32/x11_shape.h"

namespace win32 {
namespace {

QRect toDevice(const QRect& rect, qreal ratio) {
    if (ratio == 1.0) return rect;
    return QRectF(QPointF(rect.topLeft()) * ratio, QSizeF(rect.size()) * ratio).toAlignedRect();
}

// Keeps one top-level widget's bounding shape in line with what it paints.
//
// An application event filter sees the widget's paint events (and its
// children's), collecting what was painted, and the events after which the
// backing store has been painted and flushed: UpdateRequest to the widget
// (update(), repaint()) or to its window, and Expose of the window. It
// delivers such an event itself, then examines what was painted meanwhile.
// Paints outside those events (a grab, say) are examined at the next one.
class KeyTracker final : public QObject {
  public:
    KeyTracker(QWidget* widget, QRgb key)
        : QObject(widget), widget_(widget), key_(key), link_(X11Connection()) {
        setObjectName(QStringLiteral("win32-color-key"));
        qApp->installEventFilter(this);
        widget_->update();
    }

    void setKey(QRgb key) {
        if (key == key_) return;
        key_ = key;
        examineAll_ = true;
        widget_->update();
    }

    // Gives the window back its default shape and stops following it.
    void remove() {
        QWindow* window = widget_->windowHandle();
        if (window && window->handle() && window->winId() == lastId_ && !copy_.isDefault()) {
            sent_ += link_.reset(static_cast<xcb_window_t>(lastId_));
            link_.flush();
        }
        removed_ = true;
        qApp->removeEventFilter(this);
        setParent(nullptr);
        if (delivering_)
            deleteLater();
        else
            delete this;
    }

    ColorKeyState state() const {
        return {.keyed = true,
                .key = key_,
                .requestsSent = sent_,
                .updates = updates_,
                .changes = changes_,
                .pixelsExamined = examined_};
    }

    bool opaqueAt(QPoint point) const {
        const qreal ratio = widget_->devicePixelRatioF();
        return copy_.contains(
            ratio == 1.0 ? point : QPoint(qFloor(point.x() * ratio), qFloor(point.y() * ratio)));
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Paint:
                if (watched->isWidgetType()) {
                    notePaint(static_cast<QWidget*>(watched),
                              static_cast<QPaintEvent*>(event)->region());
                    return false;
                }
                // A window's paint event, sent by platforms instead of or after Expose.
                [[fallthrough]];
            case QEvent::Expose:
                return watched == widget_->windowHandle() && deliver(watched, event);
            case QEvent::UpdateRequest:
                return (watched == widget_ || watched == widget_->windowHandle()) &&
                       deliver(watched, event);
            default:
                return false;
        }
    }

  private:
    void notePaint(QWidget* painted, const QRegion& region) {
        if (removed_) return;
        if (painted == widget_)
            painted_ += region;
        else if (painted->window() == widget_)
            painted_ += region.translated(painted->mapTo(widget_, QPoint()));
    }

    // Lets `receiver` handle `event` (painting and flushing), then follows
    // what was painted. False for the re-sent event and for those nested in it.
    bool deliver(QObject* receiver, QEvent* event) {
        if (delivering_ || removed_) return false;
        delivering_ = true;
        const QPointer<KeyTracker> self(this);
        QCoreApplication::sendEvent(receiver, event);
        if (!self) return true;
        delivering_ = false;
        if (!removed_) refresh();
        return true;
    }

    void refresh() {
        QWindow* window = widget_->windowHandle();
        if (!window || !window->handle()) return;
        const WId id = window->winId();  // Qt may have made a new X window
        if (id != lastId_) {
            lastId_ = id;
            copy_.reset(toDevice(widget_->rect(), window->devicePixelRatio()).size());
            examineAll_ = true;
            link_.adopt(static_cast<xcb_window_t>(id));
        }
        if (painted_.isEmpty()) return;

        QBackingStore* store = widget_->backingStore();
        QPaintDevice* device = store ? store->paintDevice() : nullptr;
        if (!device || device->devType() != QInternal::Image) {
            if (!warnedDevice_)
                WarnColorKey("the backing store is not an image; the key does not follow", id);
            warnedDevice_ = true;
            painted_ = QRegion();
            return;
        }
        const QImage& image = *static_cast<const QImage*>(device);
        const qreal ratio = image.devicePixelRatio();
        const QRect windowRect = toDevice(widget_->rect(), ratio);
        copy_.setWindowSize(windowRect.size());

        delta_.clear();
        if (examineAll_) {
            examined_ += copy_.update(image, windowRect, key_, delta_);
        } else {
            for (const QRect& rect : painted_)
                examined_ += copy_.update(image, toDevice(rect, ratio), key_, delta_);
        }
        painted_ = QRegion();
        examineAll_ = false;
        ++updates_;
        if (delta_.empty()) return;

        ++changes_;
        if (!link_.usable()) return;
        const auto xid = static_cast<xcb_window_t>(id);
        sent_ += link_.combine(xid, XCB_SHAPE_SO_UNION, delta_.added);
        sent_ += link_.combine(xid, XCB_SHAPE_SO_SUBTRACT, delta_.removed);
        link_.flush();
    }

    QWidget* const widget_;
    QRgb key_;
    ShapeLink link_;
    ShapeCopy copy_;
    ShapeDelta delta_;  // kept to reuse its buffers
    QRegion painted_;   // window coordinates
    WId lastId_ = 0;
    bool examineAll_ = true;
    bool delivering_ = false;
    bool removed_ = false;
    bool warnedDevice_ = false;
    std::uint64_t sent_ = 0;
    std::uint64_t updates_ = 0;
    std::uint64_t changes_ = 0;
    std::uint64_t examined_ = 0;
};

KeyTracker* trackerOf(const QWidget* window) {
    if (!window) return nullptr;
    for (QObject* child : window->children())
        if (auto* tracker = dynamic_cast<KeyTracker*>(child)) return tracker;
    return nullptr;
}

}  // namespace

void SetColorKey(QWidget* window, QRgb key) {
    if (!window || !window->isWindow()) {
        WarnColorKey("only a top-level widget can be keyed", XCB_NONE);
        return;
    }
    if (KeyTracker* tracker = trackerOf(window))
        tracker->setKey(key);
    else
        new KeyTracker(window, key);
}

void RemoveColorKey(QWidget* window) {
    if (KeyTracker* tracker = trackerOf(window)) tracker->remove();
}

ColorKeyState ColorKeyOf(const QWidget* window) {
    const KeyTracker* tracker = trackerOf(window);
    return tracker ? tracker->state() : ColorKeyState{};
}

bool ColorKeyOpaqueAt(const QWidget* window, QPoint point) {
    if (const KeyTracker* tracker = trackerOf(window)) return tracker->opaqueAt(point);
    return window && window->rect().contains(point);
}

}  // namespace win32
