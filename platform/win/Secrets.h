#pragma once
// Secrets kept in settings files (the forum password, the assistance token)
// are stored protected for the current Windows user with the data protection
// API, in a text-safe form: the marker "dpapi1:" followed by the Base64 of the
// protected bytes. Values written before protection existed are plain text and
// are still read as they stand.
#include <string>
#include <string_view>

namespace omk {

constexpr wchar_t kProtectedSecretMarker[] = L"dpapi1:";

// Protects secret for storage. Empty text stays empty. Returns false, leaving
// stored unchanged, when the system cannot protect it; the caller then stores
// nothing rather than the clear text.
bool ProtectSecret(std::wstring_view secret, std::wstring& stored);
// The secret of a stored value: a marked value is unprotected (empty when it
// is damaged or belongs to another user, never the marked text itself); an
// unmarked value is an old plain one and is returned unchanged.
std::wstring UnprotectSecret(std::wstring_view stored);
bool IsProtectedSecret(std::wstring_view stored);

}  // namespace omk
