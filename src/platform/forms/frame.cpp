#include "platform/forms/frame.h"

#include <QPainter>
#include <QTextLayout>

namespace forms {

class FrameWidget : public QWidget {
public:
    explicit FrameWidget(Frame* frame) : frame_(frame) {
        setAutoFillBackground(true);
        setLayoutDirection(Qt::LeftToRight);
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics = fontMetrics();
        const int captionMid = metrics.height() / 2;
        const QRect box = rect().adjusted(0, captionMid, -1, -1);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(box.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(box.adjusted(1, 1, 0, 0));
        if (frame_->caption_.isEmpty()) return;
        // The caption is one left-to-right line: leading spaces stay at the
        // left and the Arabic words are shaped as Arabic.
        QTextOption option(Qt::AlignLeft);
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        const int x = 8;
        const QRectF textRect(x, 0, std::max(0, width() - 2 * x), metrics.height());
        const double advance = std::min<double>(metrics.horizontalAdvance(frame_->caption_),
                                                textRect.width());
        painter.fillRect(QRectF(x, 0, advance, metrics.height()), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, frame_->caption_, option);
    }
    void mousePressEvent(QMouseEvent* e) override { dispatch(e); }
    void mouseMoveEvent(QMouseEvent* e) override { dispatch(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { dispatch(e); }

private:
    void dispatch(QMouseEvent* e) {
        frame_->MouseEvents::dispatch(
            e, [this](QPointF p) { return QPointF(frame_->fromPixelsX(p.x()), frame_->fromPixelsY(p.y())); });
    }

    Frame* frame_;
};

namespace {
QWidget* makeFrame(Frame* frame) { return new FrameWidget(frame); }
}  // namespace

Frame::Frame(Container* container) : Control(container, makeFrame(this)) {}

QWidget* Frame::clientWidget() const { return widget(); }

void Frame::setCaption(const QString& caption) {
    caption_ = caption;
    widget()->update();
}

void Frame::setMousePointer(MousePointer pointer) {
    pointer_ = pointer;
    if (pointer == MousePointer::NoDrop)
        widget()->setCursor(Qt::ForbiddenCursor);
    else if (pointer == MousePointer::Arrow)
        widget()->setCursor(Qt::ArrowCursor);
    else
        widget()->unsetCursor();
}

}  // namespace forms
