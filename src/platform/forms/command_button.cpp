/*
 * Draws a push button in the current style and turns mouse and key input into the control's Click
 * event. CommandButton hands a ButtonWidget to its Control base, which owns it, and keeps the
 * caption there; the widget reaches Click through its pointer back to the button.
 */
#include "platform/forms/command_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/forms/app.h"

namespace forms {

// Drawn as the style's push button. A widget of our own rather than a
// QPushButton: setting a QPushButton's text starts the accessibility bridge
// and its session-bus connection, which the board's first frame would wait for.
class ButtonWidget : public QWidget {
public:
    explicit ButtonWidget(CommandButton* button) : button_(button) {
        // StrongFocus includes Qt::TabFocus, which ApplyTabOrder looks for.
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

    QString caption;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        option.initFrom(this);
        option.text = caption;
        if (down_) option.state |= QStyle::State_Sunken;
        else option.state |= QStyle::State_Raised;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
    // Qt's default double-click handler calls this too, so a double click raises Click twice.
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        down_ = true;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton || !down_) return;
        // Cleared before the handler runs, so the button is not drawn pressed meanwhile.
        down_ = false;
        update();
        if (rect().contains(e->position().toPoint())) RaiseEvent(button_->Click);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            RaiseEvent(button_->Click);
        else
            QWidget::keyPressEvent(e);
    }

private:
    CommandButton* button_;
    bool down_ = false;
};

namespace {
QWidget* makeButton(CommandButton* button) { return new ButtonWidget(button); }
ButtonWidget* buttonOf(QWidget* widget) { return static_cast<ButtonWidget*>(widget); }
}  // namespace

// The widget is made before the Control base exists, so ButtonWidget's constructor may only store
// the pointer.
CommandButton::CommandButton(Container* container) : Control(container, makeButton(this)) {}

QString CommandButton::Caption() const { return buttonOf(widget())->caption; }

void CommandButton::setCaption(const QString& caption) {
    buttonOf(widget())->caption = caption;
    widget()->update();
}

}  // namespace forms
