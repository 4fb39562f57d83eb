#pragma once
// The one routine every window runs when it is shown and when a language is
// loaded while it is visible: the language's font ("DefaultFont",
// "DefaultCharSet", "DefaultFontSize") on the window and its controls, and
// each skinned button's and label's caption (and, where the window reads
// them, the labels' hints) from the key form name + "." + control name +
// ".caption" / ".hint" of section "Translation". A key the file lacks leaves
// the text the control shows, because the current text is the default.
//
// Sizes: a control is shown at the language's size plus its Tag, in points
// (the designs give the bold headings and buttons a tag; most controls have
// 0). Colours and styles (bold, underline) stay the design's.
#include <functional>
#include <string>

#include "controls/Font.h"

namespace omk {

class TComponent;

// The font a window takes from the language: charset, name and size.
TFont LanguageFont();

// Gives font the face's name and charset, and the face's size plus tag;
// colour and style stay.
void TakeLanguageFace(TFont& font, const TFont& face, int tag = 0);

struct TranslateFormOptions {
  bool label_hints = true;     // home, problem, submitted pages, notice, password dialog, main window
  bool checkbox_texts = false;  // question form: caption and hint as for labels
  bool image_hints = false;     // like window: hints of its images
  // Run with the font applied: the window's own parts outside the component
  // loop (message box, menus, caption bar), and what follows the texts.
  std::function<void(const TFont& face)> first_steps;
  std::function<void(const TFont& face)> last_steps;
};

// Translates the components owned by form, in component order. form_name is
// the window's form name ("FrmHome"). Besides buttons and labels, the
// controls that show text in the window's font take the face: list views
// (tile captions), edits, combo boxes and check boxes. Returns the font applied.
TFont TranslateForm(TComponent& form, const std::wstring& form_name, const TranslateFormOptions& options = {});

}  // namespace omk
