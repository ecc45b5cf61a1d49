/*
 * Shows a problem in a warning box, or hands its text to the one process-wide recorder that
 * SetProblemRecorder swaps in.
 */
#include "board/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace board {

namespace {

ProblemRecorder& recorder() {
    static ProblemRecorder current;
    return current;
}

}  // namespace

void ShowProblem(const QString& text) {
    if (recorder()) {
        recorder()(text);
        return;
    }
    QWidget* over = QApplication::activeWindow();
    QMessageBox::warning(over, over ? over->windowTitle() : QString(), text);
}

ProblemRecorder SetProblemRecorder(ProblemRecorder recorder) {
    // The qualified name is needed because the parameter hides the function recorder().
    return std::exchange(board::recorder(), std::move(recorder));
}

}  // namespace board
