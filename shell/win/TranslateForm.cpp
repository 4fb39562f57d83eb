/*
 * Applies the loaded language's font and translated texts to one window. TranslateForm builds the
 * face once from LanguageFont and puts it on the window's own font. It then runs first_steps and
 * walks the owned components, picking a helper by each component's kind. Finally it runs
 * last_steps and returns the face. Every helper sizes a font at the face's size plus the control's
 * Tag. Texts come from section "Translation" with the control's current text as the default, so a
 * missing key leaves the text unchanged.
 */
#include "shell/win/TranslateForm.h"

#include "controls/Component.h"
#include "controls/Control.h"
#include "controls/Form.h"
#include "controls/NativeControl.h"
#include "controls/QuelButton.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

// part is appended with no separator, so it carries its own dot: "FrmHome", "btnOK", ".caption"
// gives "FrmHome.btnOK.caption".
std::wstring Key(const std::wstring& form_name, const std::wstring& control, const wchar_t* part) {
  return form_name + L"." + control + part;
}

void TranslateButton(TQuelButton& button, const std::wstring& form_name, const TFont& face) {
  // Every state font of the button takes the face; with a language size of 8 and Tag 1, each is
  // set to 9.
  for (TFont* font : button.StateFonts()) TakeLanguageFace(*font, face, button.Tag);
  button.SetCaption(Translate(L"Translation", Key(form_name, button.Name(), L".caption"), button.Caption()));
  button.Invalidate();
}

void TranslateHint(TControl& control, const std::wstring& form_name) {
  std::wstring hint = Translate(L"Translation", Key(form_name, control.Name(), L".hint"), control.Hint());
  control.SetHint(hint);
  // A non-empty hint turns ShowHint on, but an empty one leaves ShowHint as it was.
  if (!hint.empty()) control.SetShowHint(true);
}

void TranslateLabel(TQuelLabel& label, const std::wstring& form_name, const TFont& face, bool hints) {
  TakeLanguageFace(label.Font, face, label.Tag);
  // The over, down and disabled fonts are copied out through their getters, given the face and
  // written back through the matching setters, rather than changed in place.
  for (auto [get, set] : {std::pair{&TQuelLabel::FontOver, &TQuelLabel::SetFontOver},
                          std::pair{&TQuelLabel::FontDown, &TQuelLabel::SetFontDown},
                          std::pair{&TQuelLabel::FontDisable, &TQuelLabel::SetFontDisable}}) {
    TFont font = (label.*get)();
    TakeLanguageFace(font, face, label.Tag);
    (label.*set)(font);
  }
  label.SetCaption(Translate(L"Translation", Key(form_name, label.Name(), L".caption"), label.Caption()));
  if (hints) TranslateHint(label, form_name);
  label.Invalidate();
}

// Tile captions are drawn in the list's two fonts.
void TakeFaceForList(TQuelListView& list, const TFont& face) {
  // Both the normal and the hot font take the face, so tiles keep one size while hovered.
  TakeLanguageFace(list.Font, face, list.Tag);
  TakeLanguageFace(list.HotFont, face, list.Tag);
  list.Invalidate();
}

void TakeFaceForNative(TNativeControl& control, const TFont& face) {
  TFont font = control.Font;
  TakeLanguageFace(font, face, control.Tag);
  // SetFont is called only when the face actually changed something in the control's font.
  if (font != control.Font) control.SetFont(font);
}

}  // namespace

TFont LanguageFont() {
  TFont font;
  font.Name = LangFontName();
  font.Size = LangFontSize();
  font.Charset = static_cast<BYTE>(LangCharset());
  return font;
}

void TakeLanguageFace(TFont& font, const TFont& face, int tag) {
  font.Name = face.Name;
  font.Charset = face.Charset;
  // Only name, charset and size are replaced; colour and style stay. With face size 8 and tag 1
  // the font gets 9.
  font.Size = face.Size + tag;
}

TFont TranslateForm(TComponent& form, const std::wstring& form_name, const TranslateFormOptions& options) {
  const TFont face = LanguageFont();
  // Only a TForm has a window font here; its tag defaults to 0, so it gets the exact language
  // size.
  if (auto* window = dynamic_cast<TForm*>(&form)) TakeLanguageFace(window->Font, face);
  if (options.first_steps) options.first_steps(face);
  for (TComponent* component : form.Components()) {
    // Kind picks the branch and dynamic_cast confirms it, so a component whose class does not
    // match its kind is skipped.
    switch (component->Kind()) {
      case ComponentKind::Button:
        if (auto* button = dynamic_cast<TQuelButton*>(component)) TranslateButton(*button, form_name, face);
        break;
      case ComponentKind::Label:
        if (auto* label = dynamic_cast<TQuelLabel*>(component)) {
          TranslateLabel(*label, form_name, face, options.label_hints);
        }
        break;
      case ComponentKind::CheckBox:
        // Check boxes take the face in every case; caption and hint change only with
        // checkbox_texts.
        if (auto* box = dynamic_cast<TNativeControl*>(component)) {
          TakeFaceForNative(*box, face);
          if (options.checkbox_texts) {
            box->SetCaption(Translate(L"Translation", Key(form_name, box->Name(), L".caption"), box->Caption()));
            TranslateHint(*box, form_name);
          }
        }
        break;
      // These controls only take the face; their texts are never translated.
      case ComponentKind::Edit:
      case ComponentKind::Memo:
      case ComponentKind::ComboBox:
        if (auto* native = dynamic_cast<TNativeControl*>(component)) TakeFaceForNative(*native, face);
        break;
      case ComponentKind::ListView:
        if (auto* list = dynamic_cast<TQuelListView*>(component)) TakeFaceForList(*list, face);
        break;
      case ComponentKind::Image:
        // Images get no font, only a hint, and only when image_hints is set.
        if (options.image_hints) {
          if (auto* image = dynamic_cast<TControl*>(component)) TranslateHint(*image, form_name);
        }
        break;
      default:
        break;
    }
  }
  if (options.last_steps) options.last_steps(face);
  return face;
}

}  // namespace omk
