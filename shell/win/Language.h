#pragma once
// Language files and the lookup of every visible text. A language file is
// "Languages\<name>.ini" beside the program; "English" is the default and the
// fallback. The process holds one active file and an in-memory reader of it
// (LangReader); all of this lives on the user-interface thread.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace omk {

class IniText;

// The text of key in section of the active language file; default_text when
// the section or key is empty, when no file is in use or when the file lacks
// the key. A key present with an empty value gives empty text.
std::wstring Translate(const std::wstring& section, const std::wstring& key, const std::wstring& default_text);

// The reader of the active file, opened on first use; null when no file is in use.
const IniText* LangReader();
// The active language file; empty when none.
const std::wstring& ActiveLanguageFile();
// Makes path the active file and reads it anew (empty path: no file).
void SetActiveLanguageFile(const std::wstring& path);

// The font a language imposes on the windows.
int LangCharset();              // "DefaultCharSet"; without a file the system's default
std::wstring LangFontName();    // "DefaultFont" or "Tahoma"
int LangFontSize();             // "DefaultFontSize" or 8

// Base names of "Languages\*.ini" in the program folder, in directory order.
std::vector<std::wstring> ListLanguages(const std::wstring& program_folder);
// The file's "NativeLanguage", or the name when the file or key is missing.
std::wstring NativeLanguageName(const std::wstring& program_folder, const std::wstring& name);
// The first name (in the given order) whose file's "LangCode" serves the
// interface language; empty when none does.
std::wstring DetectLanguage(const std::wstring& program_folder, const std::vector<std::wstring>& names,
                            LANGID ui_language);
std::wstring DetectLanguage(const std::wstring& program_folder, const std::vector<std::wstring>& names);

// Shows the fatal error when not even English is there; the process then ends.
using LanguageFailureBox = std::function<void(const std::wstring& text, const std::wstring& caption)>;
extern const wchar_t kLanguageMissingText[];
constexpr UINT kLanguageMissingExitCode = 3;

// LoadLanguage: makes the language current. language_name is the main
// window's `LanguageName` (changed only when the file exists); language_file
// its `LanguageFile` (the path asked for). Falls back to English without a
// message. When English is missing too, shows the error with box (the system's
// message box when empty) and ends the process.
void LoadLanguage(const std::wstring& program_folder, const std::wstring& name, std::wstring* language_name,
                  std::wstring* language_file, const LanguageFailureBox& box = nullptr);

}  // namespace omk
