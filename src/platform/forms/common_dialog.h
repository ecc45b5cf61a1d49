// The common dialog control: one object that shows the open and the save
// dialog and keeps its settings from one use to the next.
//
// Filter: pairs of description and pattern, every part separated by "|" (a
// last "|" with nothing after it is allowed). FilterIndex counts pairs from 1.
// Flags: 4 hides the read-only check box; 2 asks before replacing a file.
// CancelError off: a cancel returns normally and leaves FileName as it was.
#pragma once

#include <QString>
#include <cstdint>

namespace forms {

inline constexpr std::int32_t cdlOFNOverwritePrompt = 0x2;
inline constexpr std::int32_t cdlOFNHideReadOnly = 0x4;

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

    // Modal.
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
