/*
 * Turns left-button mouse events into click and double-click callbacks, with two flags carrying
 * state from a press to its release.
 */
#include "platform/forms/click_tracker.h"

#include "platform/forms/app.h"

namespace forms {

void ClickTracker::handle(QMouseEvent* event, const QRect& inside, const std::function<void()>& click,
                          const std::function<void()>& dblClick) {
    if (event->button() != Qt::LeftButton) return;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed_ = true;
            afterDouble_ = false;
            break;
        case QEvent::MouseButtonDblClick:
            pressed_ = true;
            afterDouble_ = true;
            // Both flags are set before the handler runs, so a release delivered while it pumps
            // events raises no click.
            RaiseEvent(dblClick);
            break;
        case QEvent::MouseButtonRelease:
            if (pressed_ && !afterDouble_ && inside.contains(event->position().toPoint()))
                RaiseEvent(click);
            pressed_ = false;
            break;
        default: break;
    }
}

}  // namespace forms
