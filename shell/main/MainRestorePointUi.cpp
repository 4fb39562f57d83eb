/*
 * Gives the restore point step the main window's message box and busy hint.
 */
#include "shell/main/MainRestorePointUi.h"

#include "shell/main/uMain.h"
#include "shell/win/Language.h"

namespace omk {

std::wstring MainRestorePointUi::Text(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) {
  return Translate(section, key, fallback);
}

bool MainRestorePointUi::AskYesNo(const std::wstring& text, const std::wstring& caption) {
  // Only Yes counts as agreement; No or closing the box is a refusal.
  return main_.ShowMsgBox(text, caption, mbYesNo, miQuestion) == mrYes;
}

HWND MainRestorePointUi::PrepareBusy(const std::wstring& text) {
  // Takes the main window's font so the busy hint matches it.
  main_.whint1.Font = main_.Font;
  return main_.whint1.Prepare(text);
}

int MainRestorePointUi::ShowBusyModal() { return main_.whint1.ShowModal(main_.Handle()); }

}  // namespace omk
