/*
 * Places widgets inside a container, converting between its units and pixels, and links them in
 * tab order. Each geometry setter stores the requested value with the pixels it rounds to, then
 * adjusts the widget; each getter passes the widget's current pixels to read(), so the stored
 * value can answer while the two agree.
 */
#include "platform/forms/control.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/forms/runtime_error.h"
#include "platform/forms/screen.h"

namespace forms {

double TwipsScale::toPixelsX(double units) const { return units / screen().TwipsPerPixelX(); }
double TwipsScale::toPixelsY(double units) const { return units / screen().TwipsPerPixelY(); }
double TwipsScale::fromPixelsX(double pixels) const { return pixelsToTwipsX(pixels); }
double TwipsScale::fromPixelsY(double pixels) const { return pixelsToTwipsY(pixels); }

Control::Control(Container* container, QWidget* widget) : container_(container), widget_(widget) {
    widget->setParent(container->clientWidget());
    widget->move(container->clientOrigin());
}

// If the parent widget went first, it deleted this one too; the QPointer is then null and the
// delete does nothing.
Control::~Control() { delete widget_.data(); }

// Only positions lose the client origin: with an origin of 2, an x of 22 converts as 20, a width
// of 22 as 22. readBack() gets the raw pixels, because the setters remember them with the origin
// included.
float Control::read(const Remembered& r, int pixels, bool horizontal, bool position) const {
    const int offset = position ? (horizontal ? container_->clientOrigin().x()
                                              : container_->clientOrigin().y())
                                : 0;
    return r.readBack(pixels, horizontal ? container_->fromPixelsX(pixels - offset)
                                         : container_->fromPixelsY(pixels - offset));
}

float Control::Left() const { return read(left_, widget_->x(), true, true); }
float Control::Top() const { return read(top_, widget_->y(), false, true); }
float Control::Width() const { return read(width_, widget_->width(), true, false); }
float Control::Height() const { return read(height_, widget_->height(), false, false); }

void Control::applyGeometry(const QRect& pixels) {
    if (widget_->geometry() != pixels) widget_->setGeometry(pixels);
}

void Control::setLeft(float value) {
    // In the default rounding mode halves go to the even number: 2.5 pixels become 2, 3.5 become
    // 4.
    const int px = container_->clientOrigin().x() +
                   static_cast<int>(std::nearbyint(container_->toPixelsX(value)));
    left_ = {value, px, true};
    applyGeometry(QRect(px, widget_->y(), widget_->width(), widget_->height()));
}

void Control::setTop(float value) {
    const int px = container_->clientOrigin().y() +
                   static_cast<int>(std::nearbyint(container_->toPixelsY(value)));
    top_ = {value, px, true};
    applyGeometry(QRect(widget_->x(), px, widget_->width(), widget_->height()));
}

void Control::setWidth(float value) {
    // Thrown before anything is stored, so a rejected width leaves the control unchanged.
    if (value < 0) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "Width");
    const int px = static_cast<int>(std::nearbyint(container_->toPixelsX(value)));
    width_ = {value, px, true};
    applyGeometry(QRect(widget_->x(), widget_->y(), px, widget_->height()));
}

void Control::setHeight(float value) {
    if (value < 0) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "Height");
    const int px = static_cast<int>(std::nearbyint(container_->toPixelsY(value)));
    height_ = {value, px, true};
    applyGeometry(QRect(widget_->x(), widget_->y(), widget_->width(), px));
}

void Control::Move(float left, float top) {
    setLeft(left);
    setTop(top);
}

void Control::setVisible(bool visible) {
    // Kept separately because QWidget::isVisible() is false while a parent is hidden.
    visible_ = visible;
    widget_->setVisible(visible);
}

// Controls that Tab cannot reach are left out, and equal indexes keep the order of the list.
// Neighbours are linked front to back, as Qt needs for a chain: indexes 2, 0, 1 link 0 to 1, then
// 1 to 2.
void ApplyTabOrder(std::initializer_list<Control*> controls) {
    std::vector<Control*> focusable;
    for (Control* c : controls)
        if (c->widget()->focusPolicy() & Qt::TabFocus) focusable.push_back(c);
    std::stable_sort(focusable.begin(), focusable.end(),
                     [](Control* a, Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (std::size_t i = 1; i < focusable.size(); ++i)
        QWidget::setTabOrder(focusable[i - 1]->widget(), focusable[i]->widget());
}

}  // namespace forms
