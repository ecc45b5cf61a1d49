// The base of every control: place and size in the container's scale,
// visibility, tab order, and the container relation.
//
// A property reads back what was set as long as the widget has not been moved
// or sized since; then it reads the real geometry.
#pragma once

#include <QPointer>
#include <QWidget>

#include "platform/forms/remembered.h"

namespace forms {

// What holds controls: a form, a picture box or a frame.
class Container {
public:
    virtual ~Container() = default;
    // The widget that child widgets go into.
    virtual QWidget* clientWidget() const = 0;
    // Pixel offset of the client area inside clientWidget() (a border).
    virtual QPoint clientOrigin() const { return {}; }
    // The container's scale: units <-> pixels, origin at the client area's top left.
    virtual double toPixelsX(double units) const = 0;
    virtual double toPixelsY(double units) const = 0;
    virtual double fromPixelsX(double pixels) const = 0;
    virtual double fromPixelsY(double pixels) const = 0;
};

// A scale in twips (the form's and a frame's).
class TwipsScale : public Container {
public:
    double toPixelsX(double units) const override;
    double toPixelsY(double units) const override;
    double fromPixelsX(double pixels) const override;
    double fromPixelsY(double pixels) const override;
};

class Control {
public:
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    float Left() const;
    float Top() const;
    float Width() const;
    float Height() const;
    void setLeft(float value);
    void setTop(float value);
    void setWidth(float value);   // a negative size raises Invalid property value
    void setHeight(float value);
    void Move(float left, float top);

    bool Visible() const { return visible_; }
    virtual void setVisible(bool visible);

    int TabIndex() const { return tabIndex_; }
    void setTabIndex(int index) { tabIndex_ = index; }

    Container* container() const { return container_; }
    QWidget* widget() const { return widget_; }

protected:
    // Takes ownership of `widget` and puts it into the container's client area.
    Control(Container* container, QWidget* widget);

private:
    float read(const Remembered& r, int pixels, bool horizontal, bool position) const;
    void applyGeometry(const QRect& pixels);

    Container* container_;
    QPointer<QWidget> widget_;
    Remembered left_, top_, width_, height_;
    bool visible_ = true;
    int tabIndex_ = 0;
};

// Gives focusable children of `form` the tab order of their TabIndex.
void ApplyTabOrder(std::initializer_list<Control*> controls);

}  // namespace forms
