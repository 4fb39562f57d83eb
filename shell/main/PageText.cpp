#include "shell/main/PageText.h"

#include "controls/Control.h"
#include "shell/win/Language.h"

namespace omk {

namespace {

void TranslateComponents(const TComponent& owner, const std::wstring& formName, bool hints) {
  for (TComponent* c : owner.Components()) {
    auto* control = dynamic_cast<TControl*>(c);
    if (!control) continue;
    if (c->Kind() == ComponentKind::Button || c->Kind() == ComponentKind::Label) {
      std::wstring key = formName + L"." + c->Name();
      control->SetCaption(Translate(L"Translation", key + L".caption", control->Caption()));
      if (hints && !control->Hint().empty()) control->SetHint(Translate(L"Translation", key + L".hint", control->Hint()));
    }
    // Controls placed on panels are owned by the panel's form, but walk
    // nested owners too in case a panel owns its own.
    if (c->Kind() == ComponentKind::Panel) TranslateComponents(*c, formName, hints);
  }
}

}  // namespace

void TranslateCaptions(TForm& form, bool hints) { TranslateComponents(form, form.Name(), hints); }

}  // namespace omk
