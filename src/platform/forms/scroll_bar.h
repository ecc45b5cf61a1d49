// Horizontal and vertical scroll bars, here used as value holders: Min, Max,
// Value, and a Change event raised inside the Value setter only when the
// value changes. A value outside Min..Max is refused with Invalid property value.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/forms/control.h"

namespace forms {

class ScrollBar : public Control {
public:
    ScrollBar(Container* container, Qt::Orientation orientation);

    std::int16_t Min() const { return min_; }
    std::int16_t Max() const { return max_; }
    std::int16_t Value() const { return value_; }
    void setMin(std::int16_t min);
    void setMax(std::int16_t max);
    void setValue(std::int16_t value);

    std::function<void()> Change;

private:
    std::int16_t min_ = 0;
    std::int16_t max_ = 32767;
    std::int16_t value_ = 0;
};

class HScrollBar : public ScrollBar {
public:
    explicit HScrollBar(Container* container) : ScrollBar(container, Qt::Horizontal) {}
};

class VScrollBar : public ScrollBar {
public:
    explicit VScrollBar(Container* container) : ScrollBar(container, Qt::Vertical) {}
};

}  // namespace forms
