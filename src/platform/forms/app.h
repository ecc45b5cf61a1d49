// The application: its folder, a pass of the message loop, and the one place
// that dispatches control events, with the unhandled-error stop.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace forms {

// The folder of the executable.
QString AppPath();

// Handles every pending event, then waits until the X server has carried out
// what the program asked of it.
void DoEvents();

// What the stop shows before it ends the program. Tests put a recorder in its
// place, and then the program goes on.
struct ErrorReport {
    int number;
    std::string description;
    std::string detail;
};
using ErrorStop = std::function<void(const ErrorReport&)>;
// Replaces the stop; returns the previous one. An empty function restores
// the standard stop (a modal message, then the end of the program).
ErrorStop SetErrorStop(ErrorStop stop);
void StopOnError(std::exception_ptr error);

// Runs an event handler; an error escaping it goes to the unhandled-error stop.
template <class Handler, class... Args>
void RaiseEvent(const Handler& handler, Args&&... args) {
    if (!handler) return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
        StopOnError(std::current_exception());
    }
}

}  // namespace forms
