// The colour-key transparency routine of the board.
#pragma once

#include "platform/forms/form.h"
#include "platform/win32/types.h"

namespace modTrans {

// Makes every pixel of exactly KeyColor on the form transparent. True when
// none of its steps raised a run-time error.
bool ApplyColorKey(forms::Form& KeyedForm, win32::COLORREF KeyColor);

}  // namespace modTrans
