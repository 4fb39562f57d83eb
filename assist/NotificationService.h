#pragma once
// The maker's notification service, installed and started by the main
// program at exit while the user is signed in to the assistance site. It
// runs "Dockwatch.exe" of the program folder as LocalSystem, so it is only
// set up when ordinary users cannot change that folder (an installation
// under Program Files, never a portable copy on a user-writable drive).
#include <functional>
#include <string>

namespace omk {

constexpr wchar_t kNotificationServiceName[] = L"oasnotify";

enum class TNotificationStep {
  NoProgram,        // no Dockwatch.exe in the program folder
  UnsafeFolder,     // ordinary users could replace it: nothing is installed
  NotCreated,       // the service could not be created
  Started,          // created (when missing) and started, or already running
  NotStarted,       // it exists but did not start
};

// programFolder ends in a backslash. Creates the service when missing (own
// process, interactive, automatic start, normal error control, LocalSystem,
// with its description), and when it is stopped starts it and waits up to
// 2 s for it to run. An existing service is never reconfigured.
// folderIsUnsafe decides whether ordinary users could replace the program
// (default: the folder's and the file's security, OrdinaryUsersCanWrite).
TNotificationStep InstallNotificationService(
    const std::wstring& programFolder,
    const std::function<bool(const std::wstring& folder, const std::wstring& program)>& folderIsUnsafe = nullptr);

}  // namespace omk
