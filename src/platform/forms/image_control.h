// An image control: shows a picture, stretched to its own size when Stretch
// is on; Click, DblClick and the mouse events. Takes no keyboard focus.
#pragma once

#include <functional>

#include "platform/forms/control.h"
#include "platform/forms/mouse.h"
#include "platform/win32/picture.h"

namespace forms {

class ImageControl : public Control, public MouseEvents {
public:
    explicit ImageControl(Container* container);

    const win32::IPictureDisp& Picture() const { return picture_; }
    void setPicture(win32::IPictureDisp picture);
    bool Stretch() const { return stretch_; }
    void setStretch(bool on);
    // A drag icon is kept as a setting; no drag is ever started.
    void setDragIcon(win32::IPictureDisp icon) { dragIcon_ = std::move(icon); }
    const win32::IPictureDisp& DragIcon() const { return dragIcon_; }

    std::function<void()> Click;
    std::function<void()> DblClick;

private:
    friend class ImageWidget;
    win32::IPictureDisp picture_;
    win32::IPictureDisp dragIcon_;
    QImage pixels_;
    bool stretch_ = false;
};

}  // namespace forms
