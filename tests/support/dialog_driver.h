// Drives the file dialog that the common dialog control shows, as a user
// would: reads what it shows, picks a file type, types into its name box,
// accepts or cancels. The dialog is modal, so the driving runs from a timer
// inside its event loop: make a DialogScript, then do what opens the dialog.
//
//     DialogScript script(Choose(path));
//     QTest::mouseDClick(board->Image1.widget(), Qt::LeftButton);
//     EXPECT_TRUE(script.ran());
#pragma once

#include <QElapsedTimer>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <functional>

namespace testing_support {

class FileDialogDriver {
public:
    explicit FileDialogDriver(QFileDialog* dialog) : dialog_(dialog) {}
    // The common dialog's file dialog while it is on screen, or null.
    static QFileDialog* findShown();

    QFileDialog* dialog() const { return dialog_; }
    bool isSave() const { return dialog_->acceptMode() == QFileDialog::AcceptSave; }
    // The file types as listed, and the one selected (from 0).
    QStringList filterNames() const;
    int selectedFilter() const;
    // The patterns the file list is filtered by.
    QStringList activePatterns() const;
    bool readOnlyBoxShown() const;
    QString nameBoxText() const;

    // Picks a file type in the list, as a click on it does.
    void selectFilter(int index);
    // Focuses the name box and types `name` over what it holds.
    void typeName(const QString& name);
    // Enter in the name box.
    void accept();
    // The Cancel button.
    void cancel();

private:
    QFileDialog* dialog_;
};

// What the dialog showed when it came up.
struct DialogView {
    bool save = false;
    QStringList filterNames;
    int selectedFilter = -1;
    QStringList activePatterns;
    bool readOnlyBox = false;
    QString nameBox;
};

// Runs `steps` on the next file dialog that comes up. A message box that
// comes up over the dialog meanwhile is recorded and answered with Escape; a
// dialog that the steps leave open, or that is still open at the timeout, is
// cancelled, so a test never hangs.
class DialogScript {
public:
    using Steps = std::function<void(FileDialogDriver&)>;
    explicit DialogScript(Steps steps,
                          std::chrono::milliseconds timeout = std::chrono::seconds(10));
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // The dialog came up and the steps ran.
    bool ran() const { return ran_; }
    const DialogView& view() const { return view_; }
    // The texts of message boxes that came up over the dialog.
    const QStringList& messages() const { return messages_; }
    // The steps did not close the dialog, or it never closed by itself.
    bool leftOpen() const { return leftOpen_; }

private:
    void poll();
    void watch();

    Steps steps_;
    std::chrono::milliseconds timeout_;
    QTimer poll_;
    QTimer watch_;
    QElapsedTimer clock_;
    bool ran_ = false;
    bool leftOpen_ = false;
    DialogView view_;
    QStringList messages_;
};

// Common steps.
DialogScript::Steps Cancel();
DialogScript::Steps Choose(const QString& path);

}  // namespace testing_support
