/*
 * Keeps an ordered list of name and value records whose names compare without regard to letter
 * case, looks values up by name, and expands "%NAME%" placeholders in text by walking that list;
 * also maps a shell folder number to its name through a fixed table. Add, ValueOf and Expand are
 * linear scans that fold names on every comparison, so the order of Add calls decides what Expand
 * produces.
 */
#include "platform/EnvironmentStrings.h"

#include "platform/TextCase.h"

namespace omk {

bool TEnvironmentStrings::Add(const std::wstring& name, const std::wstring& value) {
  const std::wstring lower = FoldCase(name);
  for (const auto& r : records_) {
    // A name already present is refused rather than replaced, so the value added first stays.
    if (FoldCase(r.Name) == lower) return false;
  }
  records_.push_back({name, value});
  return true;
}

std::wstring TEnvironmentStrings::ValueOf(const std::wstring& name) const {
  const std::wstring lower = FoldCase(name);
  for (const auto& r : records_) {
    if (FoldCase(r.Name) == lower) return r.Value;
  }
  return {};
}

std::wstring TEnvironmentStrings::Expand(const std::wstring& text) const {
  // Text without any "%" cannot hold a placeholder, so it is returned without scanning the
  // records.
  if (text.find(L'%') == std::wstring::npos) return text;
  std::wstring out = text;
  // Each pass works on the output of the one before: if a value holds "%OTHER%" and OTHER comes
  // later in the list, that placeholder is replaced too; if OTHER came earlier, it stays as
  // written.
  for (const auto& r : records_) out = ReplaceAllNoCase(out, L"%" + r.Name + L"%", r.Value);
  return out;
}

std::wstring ShellFolderName(int csidl) {
  static const wchar_t* const kNames[61] = {
      L"DESKTOP", L"INTERNET", L"PROGRAMS", L"CONTROLS", L"PRINTERS", L"PERSONAL", L"FAVORITES", L"STARTUP",
      L"RECENT", L"SENDTO", L"BITBUCKET", L"STARTMENU", L"MYDOCUMENTS", L"MYMUSIC", L"MYVIDEO", nullptr,
      L"DESKTOPDIRECTORY", L"DRIVES", L"NETWORK", L"NETHOOD", L"FONTS", L"TEMPLATES", L"COMMON_STARTMENU",
      L"COMMON_PROGRAMS", L"COMMON_STARTUP", L"COMMON_DESKTOPDIRECTORY", L"APPDATA", L"PRINTHOOD",
      L"LOCAL_APPDATA", L"ALTSTARTUP", L"COMMON_ALTSTARTUP", L"COMMON_FAVORITES", L"INTERNET_CACHE",
      L"COOKIES", L"HISTORY", L"COMMON_APPDATA", L"WINDOWS", L"SYSTEM", L"PROGRAM_FILES", L"MYPICTURES",
      L"PROFILE", L"SYSTEMX86", L"PROGRAM_FILESX86", L"PROGRAM_FILES_COMMON", L"PROGRAM_FILES_COMMONX86",
      L"COMMON_TEMPLATES", L"COMMON_DOCUMENTS", L"COMMON_ADMINTOOLS", L"ADMINTOOLS", L"CONNECTIONS", nullptr,
      nullptr, nullptr, L"COMMON_MUSIC", L"COMMON_PICTURES", L"COMMON_VIDEO", L"RESOURCES",
      L"RESOURCES_LOCALIZED", L"COMMON_OEM_LINKS", L"CDBURN_AREA", nullptr};
  // Numbers outside 0 to 60, and the slots holding nullptr, give empty text instead of reading
  // past the table or returning a null pointer.
  if (csidl < 0 || csidl > 60 || kNames[csidl] == nullptr) return {};
  return kNames[csidl];
}

}  // namespace omk
