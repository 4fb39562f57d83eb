/*
 * Finds a token for starting programs as the desktop's user rather than as this process, which may
 * run elevated. SessionUserToken prefers the token of the process that owns the shell window in
 * this session. It drops that token when it is fully elevated, and otherwise scans a process
 * snapshot for a process of the same user and session that is not fully elevated. The chosen token
 * is duplicated as a primary token, which StartProgramWithToken hands to CreateProcessWithTokenW.
 */
#include "platform/win/SessionShell.h"

#include <tlhelp32.h>

#include <memory>

#include "platform/TextCase.h"

namespace omk {
namespace {

bool SessionOf(DWORD processId, DWORD& session) { return ProcessIdToSessionId(processId, &session) != FALSE; }

UniqueHandle OpenProcessToken(DWORD processId) {
  UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  HANDLE token = nullptr;
  // TOKEN_DUPLICATE is needed by PrimaryCopy and TOKEN_QUERY by the elevation and user queries; if
  // the process or its token cannot be opened, the result is an empty handle.
  if (!process || !::OpenProcessToken(process.Get(), TOKEN_DUPLICATE | TOKEN_QUERY, &token)) return {};
  return UniqueHandle(token);
}

TOKEN_ELEVATION_TYPE ElevationType(HANDLE token) {
  TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
  DWORD size = 0;
  // A failed query counts as Default, so a token whose elevation cannot be read is never taken for
  // a fully elevated one.
  if (!GetTokenInformation(token, TokenElevationType, &type, sizeof(type), &size)) return TokenElevationTypeDefault;
  return type;
}

// The token's user as a copied security identifier; empty on failure.
std::unique_ptr<BYTE[]> UserSid(HANDLE token) {
  DWORD size = 0;
  // This first call only learns the needed size, so its failure with no buffer is expected; a size
  // of 0 means the query itself failed.
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  if (size == 0) return nullptr;
  auto buffer = std::make_unique<BYTE[]>(size);
  if (!GetTokenInformation(token, TokenUser, buffer.get(), size, &size)) return nullptr;
  return buffer;
}

bool SameUser(HANDLE a, HANDLE b) {
  // Both identifiers must be readable; if either lookup fails, the tokens count as different
  // users.
  auto first = UserSid(a), second = UserSid(b);
  return first && second &&
         EqualSid(reinterpret_cast<TOKEN_USER*>(first.get())->User.Sid,
                  reinterpret_cast<TOKEN_USER*>(second.get())->User.Sid);
}

UniqueHandle PrimaryCopy(HANDLE token) {
  HANDLE copy = nullptr;
  // CreateProcessWithTokenW needs a primary token, so the chosen token is duplicated as one.
  if (!DuplicateTokenEx(token, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &copy)) return {};
  return UniqueHandle(copy);
}

// The shell window's process, when it runs in this session.
UniqueHandle ShellToken() {
  HWND shell = GetShellWindow();
  DWORD processId = 0, session = 0;
  // Empty when there is no shell window, its process cannot be found, or that process runs in
  // another session.
  if (!shell || !GetWindowThreadProcessId(shell, &processId) || !SessionOf(processId, session) ||
      session != CurrentSessionId())
    return {};
  return OpenProcessToken(processId);
}

// Any process of this session of the same user that is not elevated.
UniqueHandle UnelevatedTokenOfSession() {
  HANDLE own = nullptr;
  if (!::OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &own)) return {};
  UniqueHandle ownToken(own);
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return {};
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  const DWORD session = CurrentSessionId();
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    DWORD processSession = 0;
    // This process itself is skipped, so a returned token always belongs to another process of the
    // session.
    if (entry.th32ProcessID == GetCurrentProcessId() || !SessionOf(entry.th32ProcessID, processSession) ||
        processSession != session)
      continue;
    UniqueHandle token = OpenProcessToken(entry.th32ProcessID);
    // Only TokenElevationTypeFull is rejected, so both Limited tokens and Default tokens are
    // accepted.
    if (token && ElevationType(token.Get()) != TokenElevationTypeFull && SameUser(token.Get(), ownToken.Get()))
      return token;
  }
  return {};
}

}  // namespace

DWORD CurrentSessionId() {
  DWORD session = 0;
  // Falls back to 0 when the session of this process cannot be read.
  return SessionOf(GetCurrentProcessId(), session) ? session : 0;
}

bool IsProcessRunningInSession(const std::wstring& name) {
  UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  const DWORD session = CurrentSessionId();
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
    DWORD processSession = 0;
    // The name test comes first, so only processes whose file name matches have their session
    // looked up; a process whose session cannot be read is skipped.
    if (ContainsNoCase(entry.szExeFile, name) && SessionOf(entry.th32ProcessID, processSession) &&
        processSession == session)
      return true;
  }
  return false;
}

bool IsElevated() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  UniqueHandle own(token);
  return ElevationType(own.Get()) == TokenElevationTypeFull;
}

UniqueHandle SessionUserToken() {
  UniqueHandle token = ShellToken();
  // A shell that an elevated program started earlier is no guide.
  if (token && ElevationType(token.Get()) == TokenElevationTypeFull) token.Reset();
  // The fallback runs when there is no shell window in this session, its token could not be
  // opened, or the token was discarded as elevated.
  if (!token) token = UnelevatedTokenOfSession();
  if (!token) return {};
  return PrimaryCopy(token.Get());
}

bool StartProgramWithToken(HANDLE token, const std::wstring& path) {
  if (!token || path.empty()) return false;
  // The path is quoted so that spaces in it are not split into arguments; no arguments follow it.
  std::wstring commandLine = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  // The command line is passed through data() because CreateProcessWithTokenW needs a writable
  // buffer.
  if (!CreateProcessWithTokenW(token, 0, path.c_str(), commandLine.data(), CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                               &startup, &info))
    return false;
  // Both handles are closed at once, so the started program is not waited for.
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return true;
}

}  // namespace omk
