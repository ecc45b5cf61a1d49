/*
 * Gives each test its own shown board while unhandled errors are collected, and reads back the
 * pixels it painted.
 */
#include "support/board_fixture.h"

#include <QApplication>
#include <QBackingStore>

namespace testing_support {

void BoardTest::SetUp() {
    previousStop_ = forms::SetErrorStop([this](const forms::ErrorReport& r) { errors.push_back(r); });
    board = std::make_unique<Form3>();
    board->Show();
    settle();
}

void BoardTest::TearDown() {
    // The board goes first, so errors reported while it is destroyed still reach the recorder,
    // which captures this fixture and must not outlive it.
    board.reset();
    forms::SetErrorStop(previousStop_);
}

void BoardTest::settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QImage BoardTest::shown() const {
    QWidget* w = board->widget();
    w->repaint();
    auto* device = w->backingStore() ? w->backingStore()->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Image)
        return static_cast<QImage*>(device)->copy(QRect(QPoint(), w->size()));
    return w->grab().toImage();
}

}  // namespace testing_support
