// A one-line text box. KeyDown carries the key's virtual-key code and the
// shift state by reference; the box handles the key afterwards unless the
// handler set the code to 0.
#pragma once

#include <QLineEdit>
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/forms/control.h"

namespace forms {

// Virtual-key codes of the keys the runtime reports.
enum VirtualKey : std::int16_t {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34,
    vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39,
    vbKeyDown = 40, vbKeyInsert = 45, vbKeyDelete = 46,
};
// The code of a Qt key: letters 65-90, digits 48-57, F1-F12 112-123, the
// keys above; 0 for a key with no code.
std::int16_t virtualKeyCode(int qtKey);

using KeyHandler = std::function<void(std::int16_t& KeyCode, std::int16_t& Shift)>;

class TextBox : public Control {
public:
    explicit TextBox(Container* container);

    // The line edit itself, made on first use.
    QLineEdit* edit() const;

    QString Text() const;
    void setText(const QString& text);

    KeyHandler KeyDown;
};

}  // namespace forms
