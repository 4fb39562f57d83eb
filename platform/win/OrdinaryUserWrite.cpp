/*
 * Decides whether ordinary users could write somewhere by checking an owner and discretionary
 * access list. The fixed trusted-owner and ordinary-group lists are built once as function-local
 * statics. The current user's SID joins the ordinary side only when the process is not an
 * administrator. PathIsProtected reads a descriptor by name and passes it to
 * DescriptorIsProtected, and any failure along the way counts as unprotected.
 */
#include "platform/win/OrdinaryUserWrite.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <vector>

#include "platform/win/Handles.h"

namespace omk {
namespace {

// Generic bits are included because an access entry's mask may carry them unmapped.
constexpr DWORD kWriteRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                               FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;

// SIDs in string form, made into SIDs for comparison.
struct SidList {
  std::vector<PSID> sids;
  explicit SidList(std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* text : texts) {
      PSID sid = nullptr;
      // A text that fails to convert is dropped, so the list then holds fewer SIDs.
      if (ConvertStringSidToSidW(text, &sid)) sids.push_back(sid);
    }
  }
  ~SidList() {
    for (PSID sid : sids) LocalFree(sid);
  }
  SidList(const SidList&) = delete;
  SidList& operator=(const SidList&) = delete;
  bool Holds(PSID sid) const {
    for (PSID s : sids)
      if (EqualSid(s, sid)) return true;
    return false;
  }
};

bool IsAdministrator() {
  BYTE buffer[SECURITY_MAX_SID_SIZE];
  DWORD size = sizeof(buffer);
  BOOL member = FALSE;
  // With a null token the calling thread's effective token is checked, so a group present only for
  // denial does not count.
  return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, buffer, &size) &&
         CheckTokenMembership(nullptr, buffer, &member) && member;
}

// The current user's SID (empty when unknown).
std::vector<BYTE> CurrentUserSid() {
  UniqueHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return {};
  DWORD size = 0;
  // This first call only learns the needed size and is expected to fail.
  GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
  std::vector<BYTE> buffer(size);
  if (!size || !GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
  const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
  // The SID points into buffer, which is freed on return, so its bytes are copied out.
  return std::vector<BYTE>(static_cast<BYTE*>(sid), static_cast<BYTE*>(sid) + GetLengthSid(sid));
}

bool DescriptorIsProtected(PSECURITY_DESCRIPTOR descriptor, const SidList& trusted, const SidList& ordinary,
                           PSID user) {
  if (!descriptor) return false;
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  PSID owner = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) ||
      !GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) {
    return false;
  }
  // A missing list grants everyone access, and an owner outside the trusted list can rewrite the
  // list, so either makes the path unprotected.
  if (!present || !dacl || !owner || !trusted.Holds(owner)) return false;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(dacl, i, &entry)) return false;
    const auto* header = static_cast<ACE_HEADER*>(entry);
    // Only allow entries are weighed; deny and other entry types never change the answer.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    PSID sid = &allowed->SidStart;
    const bool isOrdinary = ordinary.Holds(sid) || (user && EqualSid(sid, user));
    if (isOrdinary && (allowed->Mask & kWriteRights)) return false;
  }
  return true;
}

bool PathIsProtected(const std::wstring& path, const SidList& trusted, const SidList& ordinary, PSID user) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            nullptr, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  UniqueLocalMemory hold(descriptor);
  return DescriptorIsProtected(descriptor, trusted, ordinary, user);
}

// SYSTEM, Administrators, TrustedInstaller.
const SidList& TrustedOwners() {
  static const SidList list{L"S-1-5-18", L"S-1-5-32-544",
                            L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"};
  return list;
}
// Everyone, Users, Authenticated Users, Interactive.
const SidList& OrdinaryUsers() {
  static const SidList list{L"S-1-1-0", L"S-1-5-32-545", L"S-1-5-11", L"S-1-5-4"};
  return list;
}

}  // namespace

bool OrdinaryUsersCanWrite(const std::wstring& folder, const std::wstring& file) {
  // For an administrator the user SID stays empty, so only the group list decides.
  std::vector<BYTE> user = IsAdministrator() ? std::vector<BYTE>() : CurrentUserSid();
  PSID userSid = user.empty() ? nullptr : user.data();
  if (!PathIsProtected(folder, TrustedOwners(), OrdinaryUsers(), userSid)) return true;
  // With a protected folder the answer turns on the file: no file given means not writable;
  // otherwise it is writable when the file is unprotected.
  return !file.empty() && !PathIsProtected(file, TrustedOwners(), OrdinaryUsers(), userSid);
}

bool SecurityLetsOrdinaryUsersWrite(void* descriptor) {
  std::vector<BYTE> user = IsAdministrator() ? std::vector<BYTE>() : CurrentUserSid();
  return !DescriptorIsProtected(descriptor, TrustedOwners(), OrdinaryUsers(), user.empty() ? nullptr : user.data());
}

}  // namespace omk
