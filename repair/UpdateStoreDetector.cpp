// Detector of the update service's data store: its database file
// (SoftwareDistribution\DataStore\DataStore.edb) must carry a database header
// and be shut down cleanly whenever the update service does not hold it open.
#include <windows.h>
#include <winsvc.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win/Handles.h"
#include "platform/win/Services.h"
#include "platform/win/SystemEnvironment.h"
#include "repair/Detectors.h"

namespace omk {
namespace {

// The database header: a signature at byte 4 and the state at byte 52.
constexpr DWORD kSignatureOffset = 4;
constexpr uint32_t kSignature = 0x89ABCDEF;
constexpr DWORD kStateOffset = 52;
constexpr uint32_t kDirtyShutdown = 2;
constexpr uint32_t kCleanShutdown = 3;

uint32_t ReadNumber(const unsigned char* bytes) {
  uint32_t number;
  std::memcpy(&number, bytes, sizeof(number));  // stored little-endian, as this processor reads it
  return number;
}

std::wstring StateName(uint32_t state) {
  switch (state) {
    case 1: return L"just created";
    case kDirtyShutdown: return L"dirty shutdown";
    case 4: return L"being converted";
    case 5: return L"force detach";
    default: return L"unknown state " + std::to_wstring(state);
  }
}

}  // namespace

Detection DetectUpdateStore() {
  const std::wstring path = ExpandNamedFolders(L"%windir%\\SoftwareDistribution\\DataStore\\DataStore.edb");
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return {DetectState::Absent, L"There is no update data store; Windows Update makes a new one."};
    return {DetectState::Unknown, path + L" is in use and cannot be read."};
  }
  unsigned char header[kStateOffset + 4] = {};
  DWORD read = 0;
  if (!ReadFile(file.Get(), header, sizeof(header), &read, nullptr))
    return {DetectState::Unknown, path + L" cannot be read."};
  if (read < sizeof(header) || ReadNumber(header + kSignatureOffset) != kSignature)
    return {DetectState::Present, path + L" is damaged: it has no database header."};
  const uint32_t state = ReadNumber(header + kStateOffset);
  if (state == kCleanShutdown) return {DetectState::Absent, path + L" was shut down cleanly."};
  // The running service keeps its store open, and an open store is marked
  // dirty until it is closed.
  if (state == kDirtyShutdown && ServiceState(L"wuauserv") == SERVICE_RUNNING)
    return {DetectState::Unknown, path + L" is open in the running update service."};
  return {DetectState::Present, path + L" is in a failed state (" + StateName(state) + L")."};
}

}  // namespace omk
