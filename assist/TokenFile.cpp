#include "assist/TokenFile.h"

#include "platform/win/ProfileIni.h"
#include "platform/win/ProfileIniSave.h"
#include "platform/win/Secrets.h"

namespace omk {
namespace {
const wchar_t kSection[] = L"Assist";
const wchar_t kKey[] = L"UserToken";
}  // namespace

std::wstring LoadUserToken(const std::wstring& assistFile) {
  return UnprotectSecret(ProfileIni(assistFile).ReadString(kSection, kKey, L""));
}

bool SaveUserToken(const std::wstring& assistFile, const std::wstring& token) {
  std::wstring stored;
  if (!token.empty() && !ProtectSecret(token, stored)) stored.clear();
  // Written into a copy that takes the file's place in one step: the main
  // program may be saving the same file, and a crash never leaves half of it.
  ProfileIniSave save(assistFile);
  return save.Started() && save.Ini().WriteString(kSection, kKey, stored) && save.Commit();
}

}  // namespace omk
