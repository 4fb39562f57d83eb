/*
 * Matches language identifiers against the "|"-separated lists of a language file and turns
 * character-set names into Windows values, comparing both in upper case.
 */
#include "shell/LangCodes.h"

#include <cwchar>
#include <cwctype>

namespace omk {
namespace {

// Only a to z change, so letters outside ASCII are compared as typed.
std::wstring Upper(std::wstring text) {
  for (auto& c : text) {
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  }
  return text;
}

struct CharsetName {
  const wchar_t* name;
  int value;
};

// The character sets of wingdi.h.
const CharsetName kCharsets[] = {
    {L"ANSI_CHARSET", 0},        {L"DEFAULT_CHARSET", 1},     {L"SYMBOL_CHARSET", 2},
    {L"MAC_CHARSET", 77},        {L"SHIFTJIS_CHARSET", 128},  {L"HANGEUL_CHARSET", 129},
    {L"HANGUL_CHARSET", 129},    {L"JOHAB_CHARSET", 130},     {L"GB2312_CHARSET", 134},
    {L"CHINESEBIG5_CHARSET", 136}, {L"GREEK_CHARSET", 161},   {L"TURKISH_CHARSET", 162},
    {L"VIETNAMESE_CHARSET", 163}, {L"HEBREW_CHARSET", 177},   {L"ARABIC_CHARSET", 178},
    {L"BALTIC_CHARSET", 186},    {L"RUSSIAN_CHARSET", 204},   {L"THAI_CHARSET", 222},
    {L"EASTEUROPE_CHARSET", 238}, {L"OEM_CHARSET", 255},
};

}  // namespace

std::wstring LanguageIdText(unsigned language_id) {
  wchar_t buffer[16];
  // Only the low 16 bits are printed, so 0x10804 also gives "0804".
  std::swprintf(buffer, 16, L"%04X", language_id & 0xFFFFu);
  return buffer;
}

bool LangCodeListServes(const std::wstring& list, const std::wstring& id_text) {
  const std::wstring upper = Upper(list);
  const std::wstring wanted = Upper(id_text);
  size_t start = 0;
  for (;;) {
    size_t bar = upper.find(L'|', start);
    // Each part, from start up to the next bar or the end, must equal the whole identifier:
    // "0409|0804" serves "0804" but "08041" does not, and a trailing bar adds an empty part that
    // matches an empty identifier.
    if (upper.compare(start, bar == std::wstring::npos ? std::wstring::npos : bar - start, wanted) == 0) return true;
    if (bar == std::wstring::npos) return false;
    start = bar + 1;
  }
}

int CharsetFromName(const std::wstring& name) {
  const std::wstring upper = Upper(name);
  // HANGEUL and HANGUL both give 129; the first equal name in table order wins.
  for (const auto& c : kCharsets) {
    if (upper == c.name) return c.value;
  }
  return -1;
}

}  // namespace omk
