#include "platform/forms/image_control.h"

#include <QPainter>

#include "platform/forms/app.h"
#include "platform/forms/click_tracker.h"
#include "platform/forms/screen.h"

namespace forms {

class ImageWidget : public QWidget {
public:
    explicit ImageWidget(ImageControl* image) : image_(image) { setFocusPolicy(Qt::NoFocus); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The pixels are fetched when first painted: a picture may still be decoding until then.
        if (image_->pixels_.isNull() && image_->picture_) image_->pixels_ = image_->picture_->image();
        if (image_->pixels_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (image_->stretch_)
            painter.drawImage(rect(), image_->pixels_);
        else
            painter.drawImage(0, 0, image_->pixels_);
    }
    void mousePressEvent(QMouseEvent* e) override { handle(e); }
    void mouseMoveEvent(QMouseEvent* e) override { handle(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { handle(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { handle(e); }

private:
    void handle(QMouseEvent* e) {
        image_->MouseEvents::dispatch(e, [](QPointF p) { return toTwips(p); });
        clicks_.handle(e, rect(), image_->Click, image_->DblClick);
    }
    static QPointF toTwips(QPointF p);

    ImageControl* image_;
    ClickTracker clicks_;
};

QPointF ImageWidget::toTwips(QPointF p) { return {pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y())}; }

namespace {
QWidget* makeImage(ImageControl* image) { return new ImageWidget(image); }
}  // namespace

ImageControl::ImageControl(Container* container) : Control(container, makeImage(this)) {}

void ImageControl::setPicture(win32::IPictureDisp picture) {
    picture_ = std::move(picture);
    pixels_ = QImage();
    widget()->update();
}

void ImageControl::setStretch(bool on) {
    stretch_ = on;
    widget()->update();
}

}  // namespace forms
