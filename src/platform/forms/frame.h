// A frame: a container with an etched border and its caption on the top
// edge, laid out as a left-to-right line. Children are placed from its top
// left in twips.
#pragma once

#include <QString>

#include "platform/forms/control.h"
#include "platform/forms/mouse.h"
#include "platform/forms/screen.h"

namespace forms {

class Frame : public Control, public TwipsScale, public MouseEvents {
public:
    explicit Frame(Container* container);

    QWidget* clientWidget() const override;

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The frame's own pointer; the application-wide pointer, while set, wins.
    MousePointer mousePointer() const { return pointer_; }
    void setMousePointer(MousePointer pointer);

private:
    friend class FrameWidget;
    QString caption_;
    MousePointer pointer_ = MousePointer::Default;
};

}  // namespace forms
