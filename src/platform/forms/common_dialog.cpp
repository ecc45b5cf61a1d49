/*
 * Builds a fresh QFileDialog for each showing, fills it from the stored filter, index, flags and
 * file name, runs it modally, and writes the user's choices back only after acceptance. Opening
 * and saving share show(), which has the filter string split into pairs and put into Qt's syntax
 * first.
 */
#include "platform/forms/common_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <algorithm>
#include <vector>

namespace forms {

namespace {

struct FilterPair {
    QString description;
    QString patterns;  // space-separated, as Qt's name filters take them
};

// Turns "*.bmp;*.dib" into "*.bmp *.dib"; an empty pattern becomes "*", so its pair shows every
// file.
QString qtPatterns(const QString& pattern) {
    QStringList patterns;
    for (const QString& part : pattern.split(u';', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        // "*.*" matches every name there, dots or none.
        if (!p.isEmpty()) patterns << (p == u"*.*" ? QStringLiteral("*") : p);
    }
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(u' ');
}

std::vector<FilterPair> parseFilter(const QString& filter) {
    QStringList parts = filter.split(u'|');
    // "Text|*.txt|" splits into three parts, the last one empty. A leftover description with text
    // stays in the list, but the loop's i + 1 bound skips it.
    if (parts.size() % 2 == 1 && parts.last().isEmpty()) parts.removeLast();
    std::vector<FilterPair> pairs;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        pairs.push_back({parts[i], qtPatterns(parts[i + 1])});
    return pairs;
}

}  // namespace

void CommonDialog::ShowOpen() { show(false); }
void CommonDialog::ShowSave() { show(true); }

void CommonDialog::show(bool save) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(kFileDialogName);
    // The combo box and the layout used below belong to Qt's own dialog; a native one would not
    // show changes to them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags_ & cdlOFNOverwritePrompt));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);

    // Qt takes a filter's patterns from the parentheses at its end; the combo
    // box then gets the description alone, so it reads exactly as given.
    const std::vector<FilterPair> pairs = parseFilter(filter_);
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    Q_ASSERT_X(types, "CommonDialog", "Qt's file dialog has no file type box");
    if (!pairs.empty()) {
        QStringList nameFilters;
        for (const FilterPair& pair : pairs)
            nameFilters << pair.description + QStringLiteral(" (") + pair.patterns + u')';
        dialog.setNameFilters(nameFilters);
        // From counting at 1 to counting at 0: with three pairs, 0 gives 0, 2 gives 1 and 9 gives
        // 2.
        const int selected = std::clamp<int>(filterIndex_, 1, static_cast<int>(pairs.size())) - 1;
        // By the dialog's own text: it keeps its filters with white space simplified.
        dialog.selectNameFilter(dialog.nameFilters().value(selected));
        // The selection above finds its entry by the full text, so the texts are shortened only
        // afterwards.
        for (int i = 0; types && i < static_cast<int>(pairs.size()); ++i)
            types->setItemText(i, pairs[static_cast<std::size_t>(i)].description);
    }

    QCheckBox* readOnly = nullptr;
    if (!save && !(flags_ & cdlOFNHideReadOnly)) {
        readOnly = new QCheckBox(QStringLiteral("Open as read-only"), &dialog);
        readOnly->setObjectName(kReadOnlyBoxName);
        readOnly->setChecked(flags_ & cdlOFNReadOnly);
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(readOnly, grid->rowCount(), 1);
        else
            dialog.layout()->addWidget(readOnly);
    }

    if (!fileName_.isEmpty()) dialog.selectFile(fileName_);

    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return;
    fileName_ = chosen.first();
    // Taken by position, since the box's texts no longer hold the patterns.
    if (!pairs.empty() && types && types->currentIndex() >= 0)
        filterIndex_ = static_cast<std::int16_t>(types->currentIndex() + 1);
    // Without the box, the read-only bit stays as the caller set it.
    if (readOnly)
        flags_ = readOnly->isChecked() ? flags_ | cdlOFNReadOnly : flags_ & ~cdlOFNReadOnly;
}

}  // namespace forms
