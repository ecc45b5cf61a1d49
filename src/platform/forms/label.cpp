#include "platform/forms/label.h"

#include <QPainter>

#include "platform/forms/click_tracker.h"
#include "platform/forms/runtime_error.h"

namespace forms {

class LabelWidget : public QWidget {
public:
    explicit LabelWidget(Label* label) : label_(label) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(label_->backColor_));
        if (label_->borderStyle_) {
            painter.setPen(Qt::black);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        if (!label_->caption_.isEmpty()) painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, label_->caption_);
    }
    void mousePressEvent(QMouseEvent* e) override { clicks_.handle(e, rect(), label_->Click, {}); }
    void mouseReleaseEvent(QMouseEvent* e) override { clicks_.handle(e, rect(), label_->Click, {}); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { clicks_.handle(e, rect(), label_->Click, {}); }

private:
    Label* label_;
    ClickTracker clicks_;
};

namespace {
QWidget* makeLabel(Label* label) { return new LabelWidget(label); }
}  // namespace

Label::Label(Container* container) : Control(container, makeLabel(this)) {}

void Label::setBackColor(OLE_COLOR color) {
    backColor_ = color;
    widget()->update();
}

void Label::setBorderStyle(int style) {
    if (style != 0 && style != 1) throw RuntimeError(ErrorNumber::InvalidPropertyValue, "BorderStyle");
    borderStyle_ = style;
    widget()->update();
}

void Label::setCaption(const QString& caption) {
    caption_ = caption;
    widget()->update();
}

}  // namespace forms
