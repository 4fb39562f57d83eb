#pragma once
// The language identifiers a language file serves ("LangCode": 4-digit
// hexadecimal identifiers separated by "|") and the font character-set names
// of "DefaultCharSet".
#include <string>

namespace omk {

// The identifier as 4 upper-case hexadecimal digits (0x0804 gives "0804").
std::wstring LanguageIdText(unsigned language_id);

// Whether the "|"-separated list names the identifier; the list is compared
// in upper case and every part counts, empty ones included.
bool LangCodeListServes(const std::wstring& list, const std::wstring& id_text);

// The Windows character-set value of a name such as "GB2312_CHARSET"
// (letter case ignored); -1 for a name Windows does not define.
int CharsetFromName(const std::wstring& name);

}  // namespace omk
