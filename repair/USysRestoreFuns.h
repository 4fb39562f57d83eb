#pragma once
// System Restore: whether Windows has it, switching it on, and creating a
// restore point before a drastic repair.
#include <windows.h>
#include <srrestoreptapi.h>

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win/WorkerThread.h"

namespace omk {

constexpr LPARAM kRestoreDoneMark = 12345;  // second parameter of the worker's WM_CLOSE

// The text of a System Restore status code; other codes in decimal.
std::wstring RestoreStatusText(DWORD code);
// Windows with System Restore and its client library present: every version
// from 4.90 on (Me, the XP family, 6.x and everything later).
bool IsRestoreSupported();
// Loads "SRCLIENT.DLL" once; true when it and both its functions are there.
bool LoadRestoreLibrary();
// Whether System Restore is on; statusText gets the probe's status text when
// the probe failed. Only status 1058 means off.
bool IsRestoreEnabled(std::wstring& statusText);
// Switches System Restore on for all drives and waits up to 10 s for it.
bool EnableSystemRestore();
// Windows 8 (6.2) and every later version: lets a point be made however
// recent the last one is (otherwise one a day at most).
void AllowFrequentRestorePoints();
// Sets the process's COM security so that System Restore can call back into
// it (execute rights for the administrators, local and network service, the
// caller itself and the local system; privacy-level authentication,
// identify-level impersonation). Once per process, before the first point is
// made; false when COM refused, for instance because the process's security
// was already fixed.
bool InitializeRestoreComSecurity();
// Creates a point; 0 or the status code. A failing call counts as a failure
// even when its status says 0.
DWORD CreateRestorePoint(const std::wstring& description, int64_t& sequence);

// Seams for tests: Wine has the restore-point call and the management object
// only as placeholders.
struct RestoreCalls {
  std::function<BOOL(RESTOREPOINTINFOW*, STATEMGRSTATUS*)> SetRestorePoint;  // with the library "loaded"
  std::function<bool()> EnableThroughWmi;
  std::function<bool()> Supported;
  // CoInitializeSecurity with the arguments that differ from its defaults.
  std::function<HRESULT(PSECURITY_DESCRIPTOR descriptor, DWORD authenticationLevel, DWORD impersonationLevel,
                        DWORD capabilities)>
      InitializeSecurity;
};
void SetRestoreCallsForTest(RestoreCalls calls);

class TSystemRestoreWorker : public WorkerThread {
 public:
  TSystemRestoreWorker(int mode, HWND target, int64_t sequence)
      : mode_(mode), sequence_(sequence), target_(target) {}

 protected:
  void Execute() override;

 private:
  int mode_;
  int64_t sequence_;
  HWND target_;
  int result_ = 0;
};

// What the operation before the renew repair shows: its questions
// and the busy indicator that the worker closes.
class RestorePointUi {
 public:
  virtual ~RestorePointUi() = default;
  virtual std::wstring Text(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) = 0;
  virtual bool AskYesNo(const std::wstring& text, const std::wstring& caption) = 0;
  // Creates the indicator's window (not shown yet) with its text.
  virtual HWND PrepareBusy(const std::wstring& text) = 0;
  // Shows it modally until WM_CLOSE with kRestoreDoneMark arrives; its first parameter.
  virtual int ShowBusyModal() = 0;
};

enum class RestorePointOutcome {
  Made,
  NotMade,    // not supported, or the user kept System Restore off: the repair goes on
  Cancelled,  // no point could be made and the user chose not to repair without one
};

// Creates a restore point before the renew repair, asking to switch System
// Restore on when it is off. When the point cannot be made the user is asked
// whether to repair all the same.
RestorePointOutcome CreateRestorePointBeforeRepair(RestorePointUi& ui);

}  // namespace omk
