#include "platform/forms/picture_box.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPaintEvent>
#include <cmath>

#include "platform/forms/outline.h"
#include "platform/forms/runtime_error.h"
#include "platform/forms/screen.h"

namespace forms {

class SurfaceWidget : public QWidget {
public:
    explicit SurfaceWidget(PictureBox* box) : box_(box) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);  // moves arrive with no button held too
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        box_->fitLayer();
        QPainter painter(this);
        const int b = box_->border();
        const QRect client(b, b, width() - 2 * b, height() - 2 * b);
        for (const QRect& r : event->region()) {
            const QRect inside = r & client;
            if (!inside.isEmpty()) painter.drawImage(inside, box_->layer_, inside.translated(-b, -b));
        }
        // Only a repaint that reaches the border draws it: its lines span the whole box.
        if (b && !(event->region() - client).isEmpty()) paintBorder(painter);
    }
    void mousePressEvent(QMouseEvent* e) override { dispatch(e); }
    void mouseMoveEvent(QMouseEvent* e) override { dispatch(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { dispatch(e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { dispatch(e); }

private:
    void dispatch(QMouseEvent* e) {
        box_->MouseEvents::dispatch(e, [this](QPointF p) { return box_->toUnits(p); });
    }
    // A thin sunken frame.
    void paintBorder(QPainter& painter) {
        const QRect r = rect();
        const QPalette& pal = palette();
        painter.setPen(pal.color(QPalette::Dark));
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(pal.color(QPalette::Light));
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        const QRect in = r.adjusted(1, 1, -1, -1);
        painter.setPen(pal.color(QPalette::Shadow));
        painter.drawLine(in.topLeft(), in.topRight());
        painter.drawLine(in.topLeft(), in.bottomLeft());
        painter.setPen(pal.color(QPalette::Midlight));
        painter.drawLine(in.bottomLeft(), in.bottomRight());
        painter.drawLine(in.topRight(), in.bottomRight());
    }

    PictureBox* box_;
};

namespace {

QWidget* makeSurface(PictureBox* box) { return new SurfaceWidget(box); }

}  // namespace

PictureBox::PictureBox(Container* container)
    : Control(container, makeSurface(this)),
      surface_(static_cast<SurfaceWidget*>(widget())),
      fontSize_(static_cast<float>(QApplication::font().pointSizeF())) {}

QWidget* PictureBox::clientWidget() const { return surface_; }
QPoint PictureBox::clientOrigin() const { return {border(), border()}; }

double PictureBox::toPixelsX(double units) const {
    return scaleMode_ == vbPixels ? units : units / screen().TwipsPerPixelX();
}
double PictureBox::toPixelsY(double units) const {
    return scaleMode_ == vbPixels ? units : units / screen().TwipsPerPixelY();
}
double PictureBox::fromPixelsX(double pixels) const {
    return scaleMode_ == vbPixels ? pixels : pixelsToTwipsX(pixels);
}
double PictureBox::fromPixelsY(double pixels) const {
    return scaleMode_ == vbPixels ? pixels : pixelsToTwipsY(pixels);
}

QPointF PictureBox::toUnits(QPointF p) const {
    return {fromPixelsX(p.x() - border()), fromPixelsY(p.y() - border())};
}

QSize PictureBox::clientSize() const {
    return {std::max(0, surface_->width() - 2 * border()), std::max(0, surface_->height() - 2 * border())};
}

QImage PictureBox::layer() const {
    fitLayer();
    return layer_.copy(QRect(QPoint(), clientSize()));
}

QImage PictureBox::freshLayer(QSize size) const {
    QImage fresh(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    fresh.fill(toQColor(backColor_));
    const QImage pixels = picture_ ? picture_->image() : QImage();
    if (!pixels.isNull()) {
        QPainter painter(&fresh);
        painter.drawImage(0, 0, pixels);
    }
    return fresh;
}

// The new layer is made when it is next used: a hidden box that is sized and
// given pictures many times costs nothing until it is drawn on or read.
void PictureBox::restartLayer() {
    layer_ = QImage();
    surface_->update();
}

// Makes the layer, or grows it with the client area; what was drawn stays. It
// never shrinks, so a box made smaller and larger again keeps its drawing.
void PictureBox::fitLayer() const {
    const QSize wanted = clientSize().expandedTo(layer_.size());
    if (layer_.size() == wanted) return;
    const QImage old = layer_;
    layer_ = freshLayer(wanted);
    QPainter painter(&layer_);
    painter.drawImage(0, 0, old);
}

void PictureBox::setPicture(win32::IPictureDisp picture) {
    picture_ = std::move(picture);
    if (autoSize_ && picture_ && !picture_->image().isNull()) {
        const QSize size = picture_->image().size() + QSize(2 * border(), 2 * border());
        surface_->resize(size);
    }
    restartLayer();
}

win32::IPictureDisp PictureBox::Image() const { return win32::PictureFromImage(layer()); }

void PictureBox::setAutoSize(bool on) {
    autoSize_ = on;
    if (on) setPicture(picture_);
}

void PictureBox::setScaleMode(int mode) {
    if (mode != vbTwips && mode != vbPixels)
        throw RuntimeError(ErrorNumber::InvalidPropertyValue, "ScaleMode");
    scaleMode_ = mode;
}

void PictureBox::setBorderStyle(int style) {
    if (style != 0 && style != 1) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "BorderStyle");
    borderStyle_ = style;
    surface_->update();
}

void PictureBox::setDrawWidth(int width) {
    if (width < 1 || width > 32767) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "DrawWidth");
    drawWidth_ = width;
}

void PictureBox::setBackColor(OLE_COLOR color) {
    backColor_ = color;
    restartLayer();
}

void PictureBox::setFontSize(float points) {
    if (!(points > 0 && points <= 2160)) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "FontSize");
    fontSize_ = points;
}

void PictureBox::updateUnits(const QRectF& pixels) {
    const QRect dirty = pixels.toAlignedRect().adjusted(-1, -1, 1, 1).translated(border(), border());
    surface_->update(dirty);
}

void PictureBox::Circle(float x, float y, float radius, OLE_COLOR color) {
    const QPointF centre(toPixelsX(x), toPixelsY(y));
    const double r = std::abs(toPixelsX(radius));
    fitLayer();
    QPainter painter(&layer_);
    DrawOutline(painter, centre, r, drawWidth_, toQColor(color));
    const double reach = r + drawWidth_;
    updateUnits(QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach));
}

void PictureBox::Print(const QString& text) {
    QFont font = QApplication::font();
    font.setBold(fontBold_);
    font.setPointSizeF(fontSize_);
    // Points become pixels at the screen's logical DPI.
    const int dotsPerMeter =
        static_cast<int>(std::lround(1440.0 / screen().TwipsPerPixelY() / 0.0254));
    fitLayer();
    layer_.setDotsPerMeterX(dotsPerMeter);
    layer_.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF metrics(font, &layer_);
    // Whole pixels, so the letters are as sharp at any place.
    const QPointF origin(std::round(toPixelsX(currentX_)), std::round(toPixelsY(currentY_)));
    {
        QPainter painter(&layer_);
        painter.setFont(font);
        painter.setPen(toQColor(foreColor_));
        painter.drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), text);
    }
    updateUnits(QRectF(origin, QSizeF(metrics.horizontalAdvance(text) + metrics.height(),
                                      metrics.height())));
    currentX_ = 0;
    currentY_ = static_cast<float>(currentY_ + fromPixelsY(metrics.height()));
}

void PictureBox::PaintPicture(const win32::IPictureDisp& picture, float x, float y, float width,
                              float height) {
    const QImage pixels = picture ? picture->image() : QImage();
    if (pixels.isNull()) throw RuntimeError(ErrorNumber::InvalidPicture);
    // Whole pixels, so the edges are sharp and the stretch is the same at any place.
    const QRect target(static_cast<int>(std::lround(toPixelsX(x))),
                       static_cast<int>(std::lround(toPixelsY(y))),
                       static_cast<int>(std::lround(toPixelsX(width))),
                       static_cast<int>(std::lround(toPixelsY(height))));
    fitLayer();
    QPainter painter(&layer_);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, pixels);
    updateUnits(target.normalized());
}

void PictureBox::Cls() {
    restartLayer();
    currentX_ = currentY_ = 0;
}

void PictureBox::Refresh() { surface_->repaint(); }

}  // namespace forms
