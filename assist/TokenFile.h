#pragma once
// The sign-in token in "assist.ini" of the program folder (section "Assist",
// key "UserToken"), kept protected for the current Windows user with the
// data protection API; an old plain value is still read as it stands.
#include <string>

namespace omk {

// The token, empty when the file or key is missing or the value cannot be
// unprotected.
std::wstring LoadUserToken(const std::wstring& assistFile);
// Writes the token protected (empty text for none). A token that cannot be
// protected is written as empty text, never in the clear. False when the
// file could not be written.
bool SaveUserToken(const std::wstring& assistFile, const std::wstring& token);

}  // namespace omk
