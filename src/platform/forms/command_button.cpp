#include "platform/forms/command_button.h"

#include <QPushButton>

#include "platform/forms/app.h"

namespace forms {

CommandButton::CommandButton(Container* container) : Control(container, new QPushButton) {
    auto* button = static_cast<QPushButton*>(widget());
    button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(button, &QPushButton::clicked, [this] { RaiseEvent(Click); });
}

QString CommandButton::Caption() const { return static_cast<QPushButton*>(widget())->text(); }
void CommandButton::setCaption(const QString& caption) {
    static_cast<QPushButton*>(widget())->setText(caption);
}

}  // namespace forms
