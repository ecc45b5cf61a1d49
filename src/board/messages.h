// What the board tells the user about a problem it goes on after, such as a
// drawing that could not be saved. Tests put a recorder in place of the
// message box.
#pragma once

#include <QString>
#include <functional>

namespace board {

// A modal warning over the active window, or the recorder's call.
void ShowProblem(const QString& text);

using ProblemRecorder = std::function<void(const QString& text)>;
// Replaces the message box; returns the previous recorder. An empty function
// restores the message box.
ProblemRecorder SetProblemRecorder(ProblemRecorder recorder);

}  // namespace board
