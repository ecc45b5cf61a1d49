/*
 * Shows a text box as a host widget that makes its line edit late. Until then the host keeps the
 * text itself; afterwards the line edit holds it, and reads and writes go there. Key presses reach
 * the line edit first, which raises the box's KeyDown and then decides whether the key goes on to
 * Qt's own editing.
 */
#include "platform/forms/text_box.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/forms/app.h"
#include "platform/forms/mouse.h"

namespace forms {

// Gives 0 for a key without a code here, which callers take as "no KeyDown". Letters give the
// capital's code whatever the shift state, and F5 gives 112 + 4 = 116.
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
    LineEdit(TextBox* box, QWidget* host) : QLineEdit(host), box_(box) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        std::int16_t code = virtualKeyCode(event->key());
        std::int16_t shift = shiftState(event->modifiers());
        if (code != 0) RaiseEvent(box_->KeyDown, code, shift);
        // A code that is 0 after the event, for a key that has one, drops the key: nothing is
        // typed. The second lookup tells this from a key that never had a code, which still goes
        // to the line edit.
        if (code != 0 || virtualKeyCode(event->key()) == 0) QLineEdit::keyPressEvent(event);
    }

private:
    TextBox* box_;
};

// Holds the line edit, made when the box is first shown or used: a line edit
// loads the font database, which the board's first frame does not need.
class TextBoxHost : public QWidget {
public:
    // The host takes the focus itself while there is no line edit to pass it to.
    explicit TextBoxHost(TextBox* box) : box_(box) { setFocusPolicy(Qt::StrongFocus); }

    QLineEdit* edit() {
        // Runs once. Geometry and text are handed over here because earlier resizes and setText
        // calls found no line edit. The show call is needed since a child added to a visible
        // parent stays hidden.
        if (!edit_) {
            edit_ = new LineEdit(box_, this);
            edit_->setGeometry(rect());
            edit_->setText(pending_);
            setFocusProxy(edit_);
            edit_->show();
        }
        return edit_;
    }
    // Reads without making the line edit, so text can be set and read back before the box is
    // shown.
    QString text() const { return edit_ ? edit_->text() : pending_; }
    void setText(const QString& text) {
        if (edit_)
            edit_->setText(text);
        else
            pending_ = text;
    }

protected:
    void showEvent(QShowEvent*) override { edit(); }
    void resizeEvent(QResizeEvent*) override {
        if (edit_) edit_->setGeometry(rect());
    }

private:
    TextBox* box_;
    LineEdit* edit_ = nullptr;
    QString pending_;
};

namespace {
QWidget* makeHost(TextBox* box) { return new TextBoxHost(box); }
TextBoxHost* host(QWidget* widget) { return static_cast<TextBoxHost*>(widget); }
}  // namespace

// The Control base is not built yet when this is passed on, so the host's constructor may only
// store the pointer.
TextBox::TextBox(Container* container) : Control(container, makeHost(this)) {}

// Makes the line edit if there is none yet, even though it is const.
QLineEdit* TextBox::edit() const { return host(widget())->edit(); }
QString TextBox::Text() const { return host(widget())->text(); }
void TextBox::setText(const QString& text) { host(widget())->setText(text); }

}  // namespace forms
