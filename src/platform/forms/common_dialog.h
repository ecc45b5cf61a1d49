// The common dialog control: one object that shows the open and the save
// dialog and keeps its settings from one use to the next.
//
// Does: Qt's own (non-native) file dialog, modal, over the active window.
// Filter: pairs of description and pattern, every part separated by "|" (a
// last "|" with nothing after it is allowed); the dialog lists each pair by
// its description, exactly as given, and shows the files its pattern (";"
// separating several) matches. FilterIndex counts pairs from 1; an index past
// the last pair selects the last, one below 1 the first; when the user
// confirms it becomes the number of the pair in force, a cancel leaves it.
// Flags: 4 hides the open form's "Open as read-only" check box, which shows
// otherwise; 1 is that box's state, in and out; 2 asks before replacing a
// file in the save form, which is otherwise never asked. FileName: the full
// path; a path set before showing preselects that folder and name. A cancel
// returns normally and leaves FileName as it was.
// Does not: append a default extension, set a title or starting folder (Qt
// picks them), select several files, raise an error on cancel (CancelError
// is kept as a setting; the board leaves it off).
#pragma once

#include <QString>
#include <cstdint>

namespace forms {

inline constexpr std::int32_t cdlOFNReadOnly = 0x1;
inline constexpr std::int32_t cdlOFNOverwritePrompt = 0x2;
inline constexpr std::int32_t cdlOFNHideReadOnly = 0x4;

// Object names of the shown dialog and of its read-only check box.
inline constexpr char kFileDialogName[] = "commonDialog";
inline constexpr char kReadOnlyBoxName[] = "readOnlyCheckBox";

class CommonDialog {
public:
    QString Filter() const { return filter_; }
    void setFilter(const QString& filter) { filter_ = filter; }
    std::int16_t FilterIndex() const { return filterIndex_; }
    void setFilterIndex(std::int16_t index) { filterIndex_ = index; }
    std::int32_t Flags() const { return flags_; }
    void setFlags(std::int32_t flags) { flags_ = flags; }
    QString FileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }
    bool CancelError() const { return cancelError_; }
    void setCancelError(bool on) { cancelError_ = on; }

    // Modal: return when the user has closed the dialog.
    void ShowOpen();
    void ShowSave();

private:
    void show(bool save);

    QString filter_;
    std::int16_t filterIndex_ = 0;
    std::int32_t flags_ = 0;
    QString fileName_;
    bool cancelError_ = false;
};

}  // namespace forms
