/*
 * Installs and starts the notification service in steps that each can end with their own result.
 * The program must exist and its folder must not be writable by ordinary users. The service entry
 * is created only when missing. A stopped service is started, and the state is read again.
 */
#include "assist/NotificationService.h"

#include <windows.h>

#include "platform/DiagnosticLog.h"
#include "platform/win/FileSystem.h"
#include "platform/win/OrdinaryUserWrite.h"
#include "platform/win/Services.h"

namespace omk {
namespace {
const wchar_t kDisplayName[] = L"Orvel Assist Service";
const wchar_t kDescription[] = L"Notice user when someone replied his post or someone posted a paid question.";
constexpr DWORD kStartLimitMs = 2000;
}  // namespace

TNotificationStep InstallNotificationService(
    const std::wstring& programFolder,
    const std::function<bool(const std::wstring& folder, const std::wstring& program)>& folderIsUnsafe) {
  const std::wstring program = programFolder + L"Dockwatch.exe";
  if (!IsRegularFile(program)) return TNotificationStep::NoProgram;
  // A supplied test replaces the default check of folder and file security.
  if (folderIsUnsafe ? folderIsUnsafe(programFolder, program) : OrdinaryUsersCanWrite(programFolder, program)) {
    LogDiagnostic(L"notification service", L"not installed: ordinary users can write to the program folder");
    return TNotificationStep::UnsafeFolder;
  }
  if (!ServiceExists(kNotificationServiceName)) {
    if (!CreateServiceEntry(program, kNotificationServiceName, kDisplayName, SERVICE_AUTO_START)) {
      LogDiagnostic(L"notification service", L"cannot be created");
      return TNotificationStep::NotCreated;
    }
    // The description and automatic start are set only on a freshly created entry. An existing one
    // keeps its settings.
    SetServiceAutoStart(kNotificationServiceName, kDescription);
  }
  const int state = ServiceState(kNotificationServiceName);
  // A pending start counts as started, so no second start is sent.
  if (state == SERVICE_START_PENDING || state == SERVICE_RUNNING) return TNotificationStep::Started;
  // Other states, such as a pending stop, get no start here. They end as NotStarted unless the
  // service reached running meanwhile.
  if (state == SERVICE_STOPPED) ControlServiceAndWait(kNotificationServiceName, ServiceAction::Start, kStartLimitMs);
  if (ServiceState(kNotificationServiceName) == SERVICE_RUNNING) return TNotificationStep::Started;
  LogDiagnostic(L"notification service", L"did not start");
  return TNotificationStep::NotStarted;
}

}  // namespace omk
