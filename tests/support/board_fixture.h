// A shown board on the offscreen platform, with the unhandled-error stop
// replaced by a recorder, and helpers to read what the board shows.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "board/form3.h"
#include "platform/forms/app.h"

namespace testing_support {

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Handles pending events (paints included).
    static void settle();
    // What the window's backing store shows, in client pixels.
    QImage shown() const;

    std::unique_ptr<Form3> board;
    std::vector<forms::ErrorReport> errors;

private:
    forms::ErrorStop previousStop_;
};

}  // namespace testing_support
