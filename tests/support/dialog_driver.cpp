/*
 * Finds the shown file dialog among the top-level widgets, works it through its child widgets, and
 * runs a test's steps on it from timers. Both timers start in the DialogScript constructor, so the
 * script must exist before the modal dialog opens and blocks the caller. The first poll tick that
 * finds the dialog records its view and runs the steps once; the watch ticks answer message boxes
 * and end the wait when the dialog has closed or the time is up.
 */
#include "support/dialog_driver.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "platform/forms/common_dialog.h"

namespace testing_support {

namespace {

constexpr int kPollMs = 10;

// Looks the child up by its object name and gives null when there is none, so callers check before
// use.
QComboBox* typeBox(QFileDialog* dialog) {
    return dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
}

QLineEdit* nameBox(QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

}  // namespace

QFileDialog* FileDialogDriver::findShown() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (dialog && dialog->isVisible() && dialog->objectName() == forms::kFileDialogName)
            return dialog;
    }
    return nullptr;
}

QStringList FileDialogDriver::filterNames() const {
    QStringList names;
    if (QComboBox* types = typeBox(dialog_))
        for (int i = 0; i < types->count(); ++i) names << types->itemText(i);
    return names;
}

int FileDialogDriver::selectedFilter() const {
    QComboBox* types = typeBox(dialog_);
    return types ? types->currentIndex() : -1;
}

QStringList FileDialogDriver::activePatterns() const {
    auto* model = dialog_->findChild<QFileSystemModel*>();
    return model ? model->nameFilters() : QStringList();
}

bool FileDialogDriver::readOnlyBoxShown() const {
    auto* box = dialog_->findChild<QCheckBox*>(QString::fromLatin1(forms::kReadOnlyBoxName));
    return box && box->isVisible();
}

QString FileDialogDriver::nameBoxText() const {
    QLineEdit* edit = nameBox(dialog_);
    return edit ? edit->text() : QString();
}

void FileDialogDriver::selectFilter(int index) {
    QComboBox* types = typeBox(dialog_);
    if (!types) return;
    // Home goes to entry 0 and each Down moves one on, so index 2 takes two presses. An index past
    // the end stops at the last entry.
    QTest::keyClick(types, Qt::Key_Home);
    while (types->currentIndex() < index && types->currentIndex() + 1 < types->count())
        QTest::keyClick(types, Qt::Key_Down);
}

void FileDialogDriver::typeName(const QString& name) {
    QLineEdit* edit = nameBox(dialog_);
    if (!edit) return;
    // Unfocused, the dialog keeps earlier matches selected in its list and
    // takes them over the typed name.
    dialog_->activateWindow();
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == dialog_; }))
        ADD_FAILURE() << "the file dialog is not the active window";
    edit->setFocus(Qt::OtherFocusReason);
    if (!edit->hasFocus()) ADD_FAILURE() << "the name box has no focus";
    // Selecting the old text makes the first typed key replace it. An empty name types no keys, so
    // it needs Delete to clear the box.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (name.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, name);
}

void FileDialogDriver::accept() {
    QLineEdit* edit = nameBox(dialog_);
    if (!edit) return;
    // The completion list would take the Enter; a user closes it first.
    if (QCompleter* completer = edit->completer(); completer && completer->popup()->isVisible())
        completer->popup()->hide();
    QTest::keyClick(edit, Qt::Key_Return);
}

void FileDialogDriver::cancel() {
    auto* buttons = dialog_->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    QPushButton* button = buttons ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    else
        dialog_->reject();
}

DialogScript::DialogScript(Steps steps, std::chrono::milliseconds timeout)
    : steps_(std::move(steps)), timeout_(timeout) {
    // Two timers: while the steps run, a message box's own loop still needs
    // the watch to answer it.
    QObject::connect(&poll_, &QTimer::timeout, [this] { poll(); });
    QObject::connect(&watch_, &QTimer::timeout, [this] { watch(); });
    poll_.start(kPollMs);
    watch_.start(kPollMs);
    clock_.start();
}

void DialogScript::poll() {
    QFileDialog* dialog = FileDialogDriver::findShown();
    if (!dialog) return;
    // Stopped before the steps run, because they may process events and another tick would then
    // start them a second time.
    poll_.stop();
    FileDialogDriver driver(dialog);
    // Read before the steps, which may change or close the dialog.
    view_ = {driver.isSave(),         driver.filterNames(),      driver.selectedFilter(),
             driver.activePatterns(), driver.readOnlyBoxShown(), driver.nameBoxText()};
    ran_ = true;
    steps_(driver);
    // Compares addresses only, since the steps may have closed the dialog.
    if (FileDialogDriver::findShown() == dialog) {
        leftOpen_ = true;
        dialog->reject();
    }
}

void DialogScript::watch() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (box && box->isVisible()) {
            messages_ << box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        }
    }
    if (ran_ && !poll_.isActive() && !FileDialogDriver::findShown()) {
        watch_.stop();
        return;
    }
    // The clock runs from construction, so the wait also ends when no dialog ever comes up; ran()
    // then stays false.
    if (clock_.elapsed() < timeout_.count()) return;
    watch_.stop();
    poll_.stop();
    if (QFileDialog* dialog = FileDialogDriver::findShown()) {
        leftOpen_ = true;
        dialog->reject();
    }
}

DialogScript::Steps Cancel() {
    return [](FileDialogDriver& d) { d.cancel(); };
}

DialogScript::Steps Choose(const QString& path) {
    // Holds its own copy of the path, because the steps run later from a timer, when the caller's
    // string may be gone.
    return [path](FileDialogDriver& d) {
        d.typeName(path);
        d.accept();
    };
}

}  // namespace testing_support
