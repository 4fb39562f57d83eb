/*
 * Keeps the process-wide active language file and a reader of it that is loaded when first needed.
 * On these it builds text lookup, font settings, and the listing and detection of language files.
 * SetActiveLanguageFile resets the reader, and LangReader loads it at most once per active file,
 * so a missing or unreadable file is not retried on each lookup. LoadLanguage picks the requested
 * file or English and ends the process when neither exists. Detection and native names read single
 * keys directly through the profile functions, not through the shared reader.
 */
#include "shell/win/Language.h"

#include <memory>

#include "platform/IniText.h"
#include "platform/win/Handles.h"
#include "platform/win/TextFile.h"
#include "shell/LangCodes.h"
#include "platform/win/FileSystem.h"

namespace omk {

const wchar_t kLanguageMissingText[] =
    L"Can not load language file, please re-install the program to fix the issue.";

namespace {

struct LanguageState {
  std::wstring active_file;
  std::unique_ptr<IniText> reader;  // null until first use or after a failed read
  // Set once a load was attempted for the current file, so a failed load is not repeated until the
  // file changes.
  bool reader_tried = false;
};

LanguageState& State() {
  // A function-local static, constructed on the first call.
  static LanguageState state;
  return state;
}

std::wstring WithBackslash(std::wstring folder) {
  if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return folder;
}

std::wstring LanguageFilePath(const std::wstring& program_folder, const std::wstring& name) {
  return WithBackslash(program_folder) + L"Languages\\" + name + L".ini";
}

// "LangCode" and "NativeLanguage" are read through the profile functions.
std::wstring ProfileValue(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                          const std::wstring& default_text) {
  // Values longer than 2047 characters are cut off by the profile function.
  wchar_t buffer[2048] = {};
  GetPrivateProfileStringW(section, key, default_text.c_str(), buffer, 2048, file.c_str());
  return buffer;
}

}  // namespace

const std::wstring& ActiveLanguageFile() { return State().active_file; }

void SetActiveLanguageFile(const std::wstring& path) {
  LanguageState& s = State();
  s.active_file = path;
  // Dropping the old reader makes the next LangReader call read the new file.
  s.reader.reset();
  s.reader_tried = false;
}

const IniText* LangReader() {
  LanguageState& s = State();
  if (!s.reader && !s.reader_tried && !s.active_file.empty()) {
    s.reader_tried = true;
    auto reader = std::make_unique<IniText>();
    // The reader is kept only when the path is a regular file that loads; otherwise it stays null
    // while reader_tried stays set.
    if (IsRegularFile(s.active_file) && LoadIniTextFile(s.active_file, *reader)) s.reader = std::move(reader);
  }
  return s.reader.get();
}

std::wstring Translate(const std::wstring& section, const std::wstring& key, const std::wstring& default_text) {
  // An empty section or key returns before the file is loaded.
  if (section.empty() || key.empty()) return default_text;
  const IniText* reader = LangReader();
  if (!reader) return default_text;
  return reader->ReadString(section, key, default_text);
}

int LangCharset() {
  const IniText* reader = LangReader();
  if (!reader) return DEFAULT_CHARSET;
  // Without the key, the name "ANSI_CHARSET" is mapped.
  int charset = CharsetFromName(reader->ReadString(L"Translation", L"DefaultCharSet", L"ANSI_CHARSET"));
  // A name Windows does not define: let the font mapper choose by the system's locale.
  return charset < 0 ? DEFAULT_CHARSET : charset;
}

std::wstring LangFontName() {
  const IniText* reader = LangReader();
  return reader ? reader->ReadString(L"Translation", L"DefaultFont", L"Tahoma") : L"Tahoma";
}

int LangFontSize() {
  const IniText* reader = LangReader();
  return reader ? reader->ReadInteger(L"Translation", L"DefaultFontSize", 8) : 8;
}

std::vector<std::wstring> ListLanguages(const std::wstring& program_folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = WithBackslash(program_folder) + L"Languages\\*.ini";
  UniqueFindHandle search(FindFirstFileW(pattern.c_str(), &found));
  if (!search) return names;
  do {
    // Directories matching the pattern are skipped. Only the last extension is removed, so
    // "a.b.ini" is listed as "a.b".
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    std::wstring file = found.cFileName;
    size_t dot = file.find_last_of(L'.');
    names.push_back(dot == std::wstring::npos ? file : file.substr(0, dot));
  } while (FindNextFileW(search.Get(), &found));
  return names;
}

std::wstring NativeLanguageName(const std::wstring& program_folder, const std::wstring& name) {
  const std::wstring file = LanguageFilePath(program_folder, name);
  if (!IsRegularFile(file)) return name;
  return ProfileValue(file, L"Lang", L"NativeLanguage", name);
}

std::wstring DetectLanguage(const std::wstring& program_folder, const std::vector<std::wstring>& names,
                            LANGID ui_language) {
  const std::wstring id = LanguageIdText(ui_language);
  for (const auto& name : names) {
    const std::wstring file = LanguageFilePath(program_folder, name);
    if (!IsRegularFile(file)) continue;
    // Names whose file is missing are skipped; the first match in list order wins.
    if (LangCodeListServes(ProfileValue(file, L"Translation", L"LangCode", L""), id)) return name;
  }
  return L"";
}

std::wstring DetectLanguage(const std::wstring& program_folder, const std::vector<std::wstring>& names) {
  // Uses the user's default interface language.
  return DetectLanguage(program_folder, names, GetUserDefaultUILanguage());
}

void LoadLanguage(const std::wstring& program_folder, const std::wstring& name, std::wstring* language_name,
                  std::wstring* language_file, const LanguageFailureBox& box) {
  std::wstring asked = LanguageFilePath(program_folder, name);
  // language_file gets the asked path even when English is used instead.
  if (language_file) *language_file = asked;
  std::wstring active;
  if (IsRegularFile(asked)) {
    active = asked;
    // language_name changes only when the asked file exists; on fallback it keeps its previous
    // value.
    if (language_name) *language_name = name;
  } else {
    active = LanguageFilePath(program_folder, L"English");
    if (!IsRegularFile(active)) {
      if (box) {
        box(kLanguageMissingText, L"Error");
      } else {
        MessageBoxW(nullptr, kLanguageMissingText, L"Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
      }
      // The process ends with kLanguageMissingExitCode (3); nothing after this runs.
      ExitProcess(kLanguageMissingExitCode);
    }
  }
  SetActiveLanguageFile(active);
  // Loading the reader now settles a read failure here rather than at the first lookup.
  LangReader();
}

}  // namespace omk
