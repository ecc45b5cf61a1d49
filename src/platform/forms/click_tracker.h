// Click and DblClick from Qt's presses and releases: a left press and release
// inside the control is a Click; the second press of a double click is a
// DblClick, and its release is no Click.
#pragma once

#include <QMouseEvent>
#include <functional>

namespace forms {

class ClickTracker {
public:
    void handle(QMouseEvent* event, const QRect& inside, const std::function<void()>& click,
                const std::function<void()>& dblClick);

private:
    bool pressed_ = false;
    bool afterDouble_ = false;
};

}  // namespace forms
