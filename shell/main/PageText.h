#pragma once
// Applies the current language to a form's buttons and labels: each caption
// (and, when asked, each hint) comes from section "Translation", key
// form name "." control name ".caption", with the present text as default.
#include "controls/Form.h"

namespace omk {

void TranslateCaptions(TForm& form, bool hints);

}  // namespace omk
