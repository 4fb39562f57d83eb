#include "shell/win/TranslateForm.h"

#include "controls/Component.h"
#include "controls/Control.h"
#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelLabel.h"
#include "shell/win/Language.h"

namespace omk {
namespace {

void TakeFace(TFont& font, const TFont& face) {
  font.Name = face.Name;
  font.Charset = face.Charset;
  font.Size = face.Size;
}

std::wstring Key(const std::wstring& form_name, const std::wstring& control, const wchar_t* part) {
  return form_name + L"." + control + part;
}

void TranslateButton(TQuelButton& button, const std::wstring& form_name, const TFont& face) {
  bool bold = button.FontNormal.Bold();
  for (TFont* font : button.StateFonts()) {
    TakeFace(*font, face);
    // A bold button is shown larger by its tag, in points.
    if (bold) font->Size += button.Tag;
  }
  button.SetCaption(Translate(L"Translation", Key(form_name, button.Name(), L".caption"), button.Caption()));
}

void TranslateHint(TControl& control, const std::wstring& form_name) {
  std::wstring hint = Translate(L"Translation", Key(form_name, control.Name(), L".hint"), control.Hint());
  control.SetHint(hint);
  if (!hint.empty()) control.SetShowHint(true);
}

void TranslateLabel(TQuelLabel& label, const std::wstring& form_name, const TFont& face, bool hints) {
  TakeFace(label.Font, face);
  if (label.Font.Bold()) label.Font.Size = face.Size + label.Tag;
  for (auto [get, set] : {std::pair{&TQuelLabel::FontOver, &TQuelLabel::SetFontOver},
                          std::pair{&TQuelLabel::FontDown, &TQuelLabel::SetFontDown},
                          std::pair{&TQuelLabel::FontDisable, &TQuelLabel::SetFontDisable}}) {
    TFont font = (label.*get)();
    TakeFace(font, face);
    if (font.Bold()) font.Size = face.Size + label.Tag;
    (label.*set)(font);
  }
  label.SetCaption(Translate(L"Translation", Key(form_name, label.Name(), L".caption"), label.Caption()));
  if (hints) TranslateHint(label, form_name);
}

}  // namespace

TFont LanguageFont() {
  TFont font;
  font.Name = LangFontName();
  font.Size = LangFontSize();
  font.Charset = static_cast<BYTE>(LangCharset());
  return font;
}

TFont TranslateForm(TComponent& form, const std::wstring& form_name, const TranslateFormOptions& options) {
  const TFont face = LanguageFont();
  if (auto* window = dynamic_cast<TForm*>(&form)) TakeFace(window->Font, face);
  if (options.first_steps) options.first_steps();
  for (TComponent* component : form.Components()) {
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
        if (options.checkbox_texts) {
          if (auto* box = dynamic_cast<TControl*>(component)) {
            box->SetCaption(Translate(L"Translation", Key(form_name, box->Name(), L".caption"), box->Caption()));
            TranslateHint(*box, form_name);
          }
        }
        break;
      case ComponentKind::Image:
        if (options.image_hints) {
          if (auto* image = dynamic_cast<TControl*>(component)) TranslateHint(*image, form_name);
        }
        break;
      default:
        break;
    }
  }
  if (options.last_steps) options.last_steps();
  return face;
}

}  // namespace omk
