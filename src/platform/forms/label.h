// A label used as a colour swatch: back colour, single-line border, caption,
// Click. Takes no keyboard focus.
#pragma once

#include <QString>
#include <functional>

#include "platform/forms/color.h"
#include "platform/forms/control.h"

namespace forms {

class Label : public Control {
public:
    explicit Label(Container* container);

    OLE_COLOR BackColor() const { return backColor_; }
    void setBackColor(OLE_COLOR color);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);

    std::function<void()> Click;

private:
    friend class LabelWidget;
    OLE_COLOR backColor_ = SystemButtonFace;
    int borderStyle_ = 0;
    QString caption_;
};

}  // namespace forms
