/*
 * Keeps the range and value in its own fields and copies them to a QScrollBar. Value is read from
 * the field, not from the widget.
 */
#include "platform/forms/scroll_bar.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/forms/app.h"
#include "platform/forms/runtime_error.h"

namespace forms {
namespace {

QScrollBar* bar(QWidget* widget) { return static_cast<QScrollBar*>(widget); }

}  // namespace

ScrollBar::ScrollBar(Container* container, Qt::Orientation orientation)
    : Control(container, new QScrollBar(orientation)) {
    bar(widget())->setRange(min_, max_);
    bar(widget())->setFocusPolicy(Qt::TabFocus);
}

void ScrollBar::setMin(std::int16_t min) {
    min_ = min;
    // Min may be above Max: 10 and 0 give the widget the range 0 to 10.
    bar(widget())->setRange(std::min(min_, max_), std::max(min_, max_));
}

void ScrollBar::setMax(std::int16_t max) {
    max_ = max;
    bar(widget())->setRange(std::min(min_, max_), std::max(min_, max_));
}

void ScrollBar::setValue(std::int16_t value) {
    if (value < std::min(min_, max_) || value > std::max(min_, max_))
        throw RuntimeError(ErrorNumber::InvalidPropertyValue, "Value");
    // Also ends the recursion when a Change handler sets the same value again.
    if (value == value_) return;
    // Stored before Change runs, so the handler reads the new value.
    value_ = value;
    bar(widget())->setValue(value);
    // Synchronous: the handler runs to its end before the setter returns.
    // Errors pass to whoever set the value.
    if (Change) Change();
}

}  // namespace forms
