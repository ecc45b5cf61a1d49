#include "platform/forms/common_dialog.h"

namespace forms {

void CommonDialog::ShowOpen() { show(false); }
void CommonDialog::ShowSave() { show(true); }
void CommonDialog::show(bool) {}

}  // namespace forms
