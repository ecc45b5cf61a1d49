#include "platform/forms/mouse.h"

#include "platform/forms/app.h"

namespace forms {

std::int16_t buttonSet(Qt::MouseButtons buttons) {
    std::int16_t set = 0;
    if (buttons & Qt::LeftButton) set |= 1;
    if (buttons & Qt::RightButton) set |= 2;
    if (buttons & Qt::MiddleButton) set |= 4;
    return set;
}

std::int16_t shiftState(Qt::KeyboardModifiers modifiers) {
    std::int16_t set = 0;
    if (modifiers & Qt::ShiftModifier) set |= 1;
    if (modifiers & Qt::ControlModifier) set |= 2;
    if (modifiers & Qt::AltModifier) set |= 4;
    return set;
}

void raiseMouse(const MouseHandler& handler, std::int16_t button, std::int16_t shift, QPointF units) {
    RaiseEvent(handler, button, shift, static_cast<float>(units.x()), static_cast<float>(units.y()));
}

}  // namespace forms
