// Mouse and key arguments as controls pass them to their handlers.
#pragma once

#include <QMouseEvent>
#include <cstdint>
#include <functional>

namespace forms {

// Button: 1 left, 2 right, 4 middle, as a set. Shift: 1 Shift, 2 Ctrl, 4 Alt.
using MouseHandler = std::function<void(std::int16_t Button, std::int16_t Shift, float X, float Y)>;

std::int16_t buttonSet(Qt::MouseButtons buttons);
std::int16_t shiftState(Qt::KeyboardModifiers modifiers);

// A control's mouse events, with X and Y in its own scale.
struct MouseEvents {
    MouseHandler MouseDown;
    MouseHandler MouseMove;
    MouseHandler MouseUp;

    // Raises the handler the Qt event calls for; `toUnits` maps a widget
    // position into the control's scale.
    template <class ToUnits>
    void dispatch(QMouseEvent* event, ToUnits toUnits) const;
};

void raiseMouse(const MouseHandler& handler, std::int16_t button, std::int16_t shift, QPointF units);

template <class ToUnits>
void MouseEvents::dispatch(QMouseEvent* event, ToUnits toUnits) const {
    const QPointF units = toUnits(event->position());
    const std::int16_t shift = shiftState(event->modifiers());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            raiseMouse(MouseDown, buttonSet(event->button()), shift, units);
            break;
        case QEvent::MouseMove: raiseMouse(MouseMove, buttonSet(event->buttons()), shift, units); break;
        case QEvent::MouseButtonRelease:
            raiseMouse(MouseUp, buttonSet(event->button()), shift, units);
            break;
        default: break;
    }
}

}  // namespace forms
