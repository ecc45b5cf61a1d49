#include "platform/forms/text_box.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/forms/app.h"
#include "platform/forms/mouse.h"

namespace forms {

std::int16_t virtualKeyCode(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::int16_t>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::int16_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<std::int16_t>(112 + (key - Qt::Key_F1));
    switch (key) {
        case Qt::Key_Backspace: return vbKeyBack;
        case Qt::Key_Tab: return vbKeyTab;
        case Qt::Key_Return:
        case Qt::Key_Enter: return vbKeyReturn;
        case Qt::Key_Shift: return vbKeyShift;
        case Qt::Key_Control: return vbKeyControl;
        case Qt::Key_Alt: return vbKeyMenu;
        case Qt::Key_Escape: return vbKeyEscape;
        case Qt::Key_Space: return vbKeySpace;
        case Qt::Key_PageUp: return vbKeyPageUp;
        case Qt::Key_PageDown: return vbKeyPageDown;
        case Qt::Key_End: return vbKeyEnd;
        case Qt::Key_Home: return vbKeyHome;
        case Qt::Key_Left: return vbKeyLeft;
        case Qt::Key_Up: return vbKeyUp;
        case Qt::Key_Right: return vbKeyRight;
        case Qt::Key_Down: return vbKeyDown;
        case Qt::Key_Insert: return vbKeyInsert;
        case Qt::Key_Delete: return vbKeyDelete;
        default: return 0;
    }
}

class LineEdit : public QLineEdit {
public:
    explicit LineEdit(TextBox* box) : box_(box) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        std::int16_t code = virtualKeyCode(event->key());
        std::int16_t shift = shiftState(event->modifiers());
        if (code != 0) RaiseEvent(box_->KeyDown, code, shift);
        if (code != 0 || virtualKeyCode(event->key()) == 0) QLineEdit::keyPressEvent(event);
    }

private:
    TextBox* box_;
};

namespace {
QWidget* makeLineEdit(TextBox* box) { return new LineEdit(box); }
}  // namespace

TextBox::TextBox(Container* container) : Control(container, makeLineEdit(this)) {}

QString TextBox::Text() const { return static_cast<QLineEdit*>(widget())->text(); }
void TextBox::setText(const QString& text) { static_cast<QLineEdit*>(widget())->setText(text); }

}  // namespace forms
