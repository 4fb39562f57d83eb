#pragma once
// The routine every window runs when it is shown and when a language is
// loaded while it is visible: the language's font on the window's controls,
// and each skinned button's and label's caption (and, where the window reads
// them, the labels' hints) from the key form name + "." + control name +
// ".caption" / ".hint" of section "Translation". A key the file lacks leaves
// the text the control shows, because the current text is the default.
#include <functional>
#include <string>

#include "controls/Font.h"

namespace omk {

class TComponent;

// The font a window takes from the language: charset, name and size.
TFont LanguageFont();

struct TranslateFormOptions {
  bool label_hints = true;     // home, problem, submitted pages, notice, password dialog, main window
  bool checkbox_texts = false;  // question form: caption and hint as for labels
  bool image_hints = false;     // like window: hints of its images
  std::function<void()> first_steps;
  std::function<void()> last_steps;
};

// Translates the components owned by form, in component order. form_name is
// the window's form name ("FrmHome"). Returns the font applied.
TFont TranslateForm(TComponent& form, const std::wstring& form_name, const TranslateFormOptions& options = {});

}  // namespace omk
