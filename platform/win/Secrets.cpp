/*
 * Protects and unprotects stored secrets. ProtectSecret turns the text into UTF-8, protects it for
 * the current user with a fixed extra entropy, encodes the result in Base64 and puts the marker in
 * front. UnprotectSecret undoes each step in reverse, and it must pass the same entropy or
 * unprotecting fails.
 */
#include "platform/win/Secrets.h"

#include <windows.h>
#include <wincrypt.h>

#include "platform/Base64.h"
#include "platform/TextCodec.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

// The marker's length in characters, without the terminating zero.
constexpr size_t kMarkerLength = sizeof(kProtectedSecretMarker) / sizeof(wchar_t) - 1;
// Not a secret: it only keeps other programs' protected blobs from being taken for ours.
constexpr char kEntropy[] = "Orvel Mendkit settings";

DATA_BLOB Blob(const std::string& bytes) {
  DATA_BLOB blob;
  blob.cbData = static_cast<DWORD>(bytes.size());
  blob.pbData = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  return blob;
}

}  // namespace

bool IsProtectedSecret(std::wstring_view stored) {
  // A stored value shorter than the marker compares only its own characters, so it never matches.
  return stored.substr(0, kMarkerLength) == std::wstring_view(kProtectedSecretMarker, kMarkerLength);
}

bool ProtectSecret(std::wstring_view secret, std::wstring& stored) {
  if (secret.empty()) {
    stored.clear();
    return true;
  }
  std::string plain = WideToUtf8(secret);
  std::string entropy(kEntropy);
  DATA_BLOB in = Blob(plain);
  DATA_BLOB extra = Blob(entropy);
  DATA_BLOB out = {};
  BOOL ok = CryptProtectData(&in, L"Orvel Mendkit", &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
  // The plain UTF-8 copy is wiped before the result is checked, so it is erased whether protection
  // worked or not.
  SecureZeroMemory(plain.data(), plain.size());
  if (!ok) return false;
  // The system allocates the protected output; UniqueLocalMemory takes ownership so it is freed on
  // every path out.
  UniqueLocalMemory owned(out.pbData);
  std::string encoded = Base64Encode(std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
  stored = kProtectedSecretMarker + Utf8ToWide(encoded);
  return true;
}

std::wstring UnprotectSecret(std::wstring_view stored) {
  if (!IsProtectedSecret(stored)) return std::wstring(stored);
  std::string bytes;
  // Bad Base64 and an empty decoded payload both give an empty secret, never the stored text.
  if (!Base64Decode(WideToUtf8(stored.substr(kMarkerLength)), bytes) || bytes.empty()) return {};
  std::string entropy(kEntropy);
  DATA_BLOB in = Blob(bytes);
  DATA_BLOB extra = Blob(entropy);
  DATA_BLOB out = {};
  if (!CryptUnprotectData(&in, nullptr, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return {};
  UniqueLocalMemory owned(out.pbData);
  std::wstring secret = Utf8ToWide(std::string_view(reinterpret_cast<const char*>(out.pbData), out.cbData));
  // The system's copy of the plain bytes is wiped before it is freed; the returned string is a
  // separate copy.
  SecureZeroMemory(out.pbData, out.cbData);
  return secret;
}

}  // namespace omk
