// A command button with a caption; it takes the keyboard focus.
#pragma once

#include <QString>
#include <functional>

#include "platform/forms/control.h"

namespace forms {

class CommandButton : public Control {
public:
    explicit CommandButton(Container* container);

    QString Caption() const;
    void setCaption(const QString& caption);

    std::function<void()> Click;
};

}  // namespace forms
