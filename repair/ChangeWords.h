#pragma once
// A journal entry in plain words, for the windows that show what a repair
// changed: "Removed value DisableTaskMgr = 1 from HKCU\...\Policies\System".
// The sentences come through a translator (section "Changes" of the language
// files), with %1, %2 ... in place of the names and values.
#include <functional>
#include <string>

#include "repair/ChangeRecord.h"

namespace omk {

// Answers the translated text of key, or def.
using ChangeTranslator = std::function<std::wstring(const wchar_t* key, const wchar_t* def)>;

std::wstring DescribeChange(const ChangeEntry& entry, const ChangeTranslator& translate);
// Registry data as a person reads it: a number, text in quotation marks, a
// list of texts, or bytes in hexadecimal (at most 32, then "...").
std::wstring DescribeRegData(const RegData& data);
// Replaces %1 ... %9 of text by the arguments in order.
std::wstring FillIn(std::wstring text, const std::vector<std::wstring>& arguments);

}  // namespace omk
