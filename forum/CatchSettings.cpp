/*
 * Builds the two capture configurations. For the question form, the region becomes the form's
 * screenshot and a right click does not cancel. For saving, the region goes through a save dialog
 * and is written as PNG. Both pass showHost on as OnEnd, and WithPngExtension settles the chosen
 * name's extension before writing.
 */
#include "forum/CatchSettings.h"

#include <commdlg.h>

#include <vector>

#include "controls/Picture.h"
#include "forum/uSubmit.h"
#include "platform/DiagnosticLog.h"
#include "platform/TextCase.h"

namespace omk {

namespace {

std::wstring ChooseWithSaveDialog(HWND owner) {
  // Zero-filled so that the dialog opens with no preset name.
  std::vector<wchar_t> file(32768, L'\0');
  static const wchar_t filter[] = L"Portable Network Graphics (*.png)\0*.png\0";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.Flags = OFN_EXPLORER;  // the system's defaults: no question before replacing a file
  if (!GetSaveFileNameW(&ofn)) return {};
  // The buffer holds the zero-terminated chosen path, and building the string from data() stops at
  // that terminator.
  return file.data();
}

}  // namespace

TCatchSettings QuestionFormCatch(TFrmSubmit& form, std::function<void()> showHost) {
  TCatchSettings settings;
  settings.RightButtonCancels = false;
  // form is captured by reference, so it must outlive every use of these settings.
  settings.OnRegion = [&form](const Bitmap32& region, HWND) { form.SetScreenshot(region); };
  settings.OnEnd = std::move(showHost);
  return settings;
}

TCatchSettings SavePictureCatch(std::function<void()> showHost, ChooseSaveFile choose) {
  TCatchSettings settings;
  settings.RightButtonCancels = true;
  settings.OnRegion = [choose = std::move(choose)](const Bitmap32& region, HWND window) {
    if (region.Empty()) return;
    // A supplied choose replaces the system dialog; either is owned by the capture window.
    const std::wstring chosen = choose ? choose(window) : ChooseWithSaveDialog(window);
    if (chosen.empty()) return;
    // A failed save is only logged, and the capture ends as usual.
    if (!SavePng(region, WithPngExtension(chosen)))
      LogDiagnostic(L"screen capture", L"the picture could not be saved as PNG");
  };
  settings.OnEnd = std::move(showHost);
  return settings;
}

std::wstring WithPngExtension(const std::wstring& name) {
  const size_t dot = name.find_last_of(L'.');
  const size_t separator = name.find_last_of(L"\\/");
  // A dot counts only after the last slash or backslash. "C:\dir.v\pic" has none and becomes
  // "C:\dir.v\pic.png"; "pic.PNG" stays as it is; "pic.jpg" becomes "pic.png".
  const bool hasExtension = dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator);
  if (!hasExtension) return name + L".png";
  if (EqualsNoCase(name.substr(dot), L".png")) return name;
  return name.substr(0, dot) + L".png";
}

}  // namespace omk
