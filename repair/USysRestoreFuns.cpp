/*
 * Makes a System Restore point before a repair, from asking the user to creating it on a worker
 * thread. SRCLIENT.DLL is loaded once per process, and its SRSetRestorePointW is reached only
 * through SetRestorePoint. Each step that touches System Restore, WMI or COM security first checks
 * the RestoreCalls set by SetRestoreCallsForTest and uses them when present.
 * CreateRestorePointBeforeRepair checks support, loads the library and offers to enable System
 * Restore. It then starts a TSystemRestoreWorker and waits in ui.ShowBusyModal while the worker
 * posts WM_CLOSE with its result to the busy window. Any failure becomes a question whether to
 * repair without a point.
 */
#include "repair/USysRestoreFuns.h"

#include <aclapi.h>
#include <oleauto.h>
#include <wbemcli.h>

#include <mutex>

#include "platform/win/Handles.h"
#include "platform/win/FileSystem.h"
#include "platform/win/WindowsFacts.h"
#include "platform/DiagnosticLog.h"
#include "repair/JournaledRegistry.h"

namespace omk {
namespace {

using SetRestorePointFn = BOOL(WINAPI*)(RESTOREPOINTINFOW*, STATEMGRSTATUS*);

struct RestoreLibrary {
  // call_once makes the load happen a single time even across threads; module is never freed, so
  // setPoint stays valid.
  std::once_flag once;
  HMODULE module = nullptr;  // kept for the whole run
  SetRestorePointFn setPoint = nullptr;
  bool loaded = false;
};

RestoreLibrary& Library() {
  static RestoreLibrary library;
  return library;
}

RestoreCalls& Replacement() {
  static RestoreCalls calls;
  return calls;
}

std::wstring SystemFile(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  // Zero means the call failed and MAX_PATH or more means the buffer was too small; both give an
  // empty string.
  if (!length || length >= MAX_PATH) return L"";
  return std::wstring(folder) + L"\\" + name;
}

BOOL SetRestorePoint(RESTOREPOINTINFOW* info, STATEMGRSTATUS* status) {
  if (Replacement().SetRestorePoint) return Replacement().SetRestorePoint(info, status);
  if (!LoadRestoreLibrary()) return FALSE;
  return Library().setPoint(info, status);
}

RESTOREPOINTINFOW PointInfo(DWORD eventType, INT64 sequence, const std::wstring& description) {
  RESTOREPOINTINFOW info{};  // zero-filled, so the description is always terminated
  info.dwEventType = eventType;
  info.dwRestorePtType = APPLICATION_INSTALL;
  info.llSequenceNumber = sequence;
  lstrcpynW(info.szDescription, description.c_str(), 128);  // at most 127 characters
  return info;
}

bool EnableThroughWmi() {
  if (Replacement().EnableThroughWmi) return Replacement().EnableThroughWmi();
  ComPtr<IBindCtx> context;
  if (FAILED(CreateBindCtx(0, context.Put()))) return false;
  ComPtr<IMoniker> moniker;
  ULONG eaten = 0;
  // Binds by moniker to the SystemRestore class in root/default with impersonation, then calls
  // Enable by name through IDispatch.
  if (FAILED(MkParseDisplayName(context.Get(), L"winmgmts:{impersonationLevel=impersonate}!root/default:SystemRestore",
                                &eaten, moniker.Put())))
    return false;
  ComPtr<IDispatch> object;
  if (FAILED(moniker->BindToObject(context.Get(), nullptr, IID_IDispatch, reinterpret_cast<void**>(object.Put()))))
    return false;
  LPOLESTR method = const_cast<LPOLESTR>(L"Enable");
  DISPID id = 0;
  if (FAILED(object->GetIDsOfNames(IID_NULL, &method, 1, LOCALE_USER_DEFAULT, &id))) return false;
  VARIANT drive;
  VariantInit(&drive);
  drive.vt = VT_BSTR;
  drive.bstrVal = SysAllocString(L"");
  // One positional argument and no named ones.
  DISPPARAMS parameters{&drive, nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  const HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, &result, nullptr,
                                    nullptr);
  // Clearing the variant frees the string allocated for it.
  VariantClear(&drive);
  bool ok = false;
  // The result is converted in place to a 32-bit integer, and only 0 counts as success, so a
  // non-numeric or non-zero return is failure.
  if (SUCCEEDED(hr) && SUCCEEDED(VariantChangeType(&result, &result, 0, VT_I4))) ok = result.lVal == 0;
  VariantClear(&result);
  return ok;
}

}  // namespace

void SetRestoreCallsForTest(RestoreCalls calls) { Replacement() = std::move(calls); }

// The cases are Win32 error codes found in the nStatus of STATEMGRSTATUS; any other code becomes
// its decimal digits, so 5 gives "5".
std::wstring RestoreStatusText(DWORD code) {
  switch (code) {
    case 0: return L"Call Successful.";
    case 10: return L"The function was called in safe mode.";
    case 13: return L"The sequence number is invalid.";
    case 80: return L"Pending file rename operations exist.";
    case 112: return L"System Restore is in Standby Mode because disk space is low.";
    case 1058: return L"System Restore is disabled.";
    case 1359: return L"An internal error occurred.";
    case 1460: return L"The call timed out.";
    default: return std::to_wstring(code);
  }
}

bool IsRestoreSupported() {
  if (Replacement().Supported) return Replacement().Supported();
  const WindowsVersion v = CurrentWindowsVersion();
  // Version 5.1 and 5.2 form the XP family and 5.0 is excluded; 4.90 is Windows Me.
  const bool xpFamily = v.Major == 5 && v.Minor > 0;
  // Windows 10 and 11 have System Restore as much as 6.x had: "6" read as
  // "6 and later".
  if (!((v.Major == 4 && v.Minor == 90) || xpFamily || v.Major >= 6)) return false;
  // The XP family also needs framedyn.dll in the system folder's wbem subfolder.
  if (xpFamily && !FileExistsEx(SystemFile(L"wbem\\framedyn.dll"))) return false;
  return FileExistsEx(SystemFile(L"SRCLIENT.DLL"));
}

bool LoadRestoreLibrary() {
  RestoreLibrary& library = Library();
  std::call_once(library.once, [&library] {
    library.module = LoadLibraryW(L"SRCLIENT.DLL");
    if (!library.module) return;
    library.setPoint = reinterpret_cast<SetRestorePointFn>(GetProcAddress(library.module, "SRSetRestorePointW"));
    // The removal function is only looked up, never called: it must be there.
    const bool remove = GetProcAddress(library.module, "SRRemoveRestorePoint") != nullptr;
    // Loaded only when both functions were found.
    library.loaded = library.setPoint && remove;
  });
  // A replacement SetRestorePoint makes this true even without the library, though the real load
  // is still attempted once.
  return library.loaded || static_cast<bool>(Replacement().SetRestorePoint);
}

bool IsRestoreEnabled(std::wstring& statusText) {
  if (!Replacement().SetRestorePoint && !LoadRestoreLibrary()) return false;
  // The probe's result: a success counts as enabled, and a failure counts as disabled only with
  // status 1058, so a time-out (1460) still reports enabled with statusText set.
  RESTOREPOINTINFOW info = PointInfo(END_NESTED_SYSTEM_CHANGE, -1, L"query");
  STATEMGRSTATUS status{};
  if (SetRestorePoint(&info, &status)) return true;
  statusText = RestoreStatusText(status.nStatus);
  return status.nStatus != ERROR_SERVICE_DISABLED;
}

bool EnableSystemRestore() {
  try {
    ComInit com;
    const bool enabled = EnableThroughWmi();
    std::wstring text;
    // Polls up to 100 times, 100 ms apart, about ten seconds; the return value is the WMI call's
    // answer, not the poll's.
    for (int i = 0; i < 100 && !IsRestoreEnabled(text); ++i) Sleep(100);
    return enabled;
  } catch (...) {
    LogCaughtException(L"switching System Restore on");
    return false;
  }
}

void AllowFrequentRestorePoints() {
  const WindowsVersion v = CurrentWindowsVersion();
  // Only on version 6.2 and later.
  if (v.Major < 6 || (v.Major == 6 && v.Minor < 2)) return;
  const wchar_t* path = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\SystemRestore";
  // KEY_WOW64_64KEY makes a 32-bit process write the 64-bit registry view.
  const REGSAM view = IsWin64() ? KEY_WOW64_64KEY : 0;
  // Both values are set to 0 through the journal, so an undo brings back what was there.
  for (const wchar_t* name : {L"SystemRestorePointCreationFrequency", L"ScopeSnapshots"})
    JournaledSetValue(HKEY_LOCAL_MACHINE, path, view, name, NumberData(0));
}

bool InitializeRestoreComSecurity() {
  // The descriptor must be absolute: CoInitializeSecurity refuses the
  // self-relative ones the string conversion makes.
  const WELL_KNOWN_SID_TYPE kinds[] = {WinBuiltinAdministratorsSid, WinLocalServiceSid, WinNetworkServiceSid,
                                       WinSelfSid, WinLocalSystemSid};
  constexpr size_t kCount = sizeof(kinds) / sizeof(kinds[0]);
  // The SIDs live in this frame, and the access list and descriptor point into them, so they must
  // outlive the CoInitializeSecurity call below, which they do.
  BYTE sids[kCount][SECURITY_MAX_SID_SIZE];
  EXPLICIT_ACCESSW access[kCount] = {};
  for (size_t i = 0; i < kCount; ++i) {
    DWORD size = SECURITY_MAX_SID_SIZE;
    if (!CreateWellKnownSid(kinds[i], nullptr, sids[i], &size)) return false;
    access[i].grfAccessPermissions = COM_RIGHTS_EXECUTE | COM_RIGHTS_EXECUTE_LOCAL;
    access[i].grfAccessMode = SET_ACCESS;
    access[i].grfInheritance = NO_INHERITANCE;
    access[i].Trustee.TrusteeForm = TRUSTEE_IS_SID;
    // The first SID, Administrators, is a group; the rest are users.
    access[i].Trustee.TrusteeType = i == 0 ? TRUSTEE_IS_GROUP : TRUSTEE_IS_USER;
    access[i].Trustee.ptstrName = reinterpret_cast<LPWSTR>(sids[i]);
  }
  PACL list = nullptr;
  if (SetEntriesInAclW(kCount, access, nullptr, &list) != ERROR_SUCCESS) return false;
  // The holder frees the access list when the function returns, after the descriptor that refers
  // to it has been used.
  UniqueLocalMemory listHolder(list);
  SECURITY_DESCRIPTOR descriptor;
  // Owner and group are both the Administrators SID.
  if (!InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION) ||
      !SetSecurityDescriptorOwner(&descriptor, sids[0], FALSE) ||
      !SetSecurityDescriptorGroup(&descriptor, sids[0], FALSE) ||
      !SetSecurityDescriptorDacl(&descriptor, TRUE, list, FALSE))
    return false;
  const DWORD capabilities = EOAC_DISABLE_AAA | EOAC_NO_CUSTOM_MARSHAL;
  const HRESULT hr =
      Replacement().InitializeSecurity
          ? Replacement().InitializeSecurity(&descriptor, RPC_C_AUTHN_LEVEL_PKT_PRIVACY, RPC_C_IMP_LEVEL_IDENTIFY,
                                             capabilities)
          : CoInitializeSecurity(&descriptor, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_PKT_PRIVACY,
                                 RPC_C_IMP_LEVEL_IDENTIFY, nullptr, capabilities, nullptr);
  // COM refuses a second call in the same process, and that refusal is logged here too; the
  // HRESULT is logged as a signed decimal.
  if (FAILED(hr)) {
    LogDiagnostic(L"COM security for System Restore", L"CoInitializeSecurity failed: " + std::to_wstring(hr));
    return false;
  }
  return true;
}

DWORD CreateRestorePoint(const std::wstring& description, int64_t& sequence) {
  // Lifts the creation limits before every point.
  AllowFrequentRestorePoints();
  RESTOREPOINTINFOW info = PointInfo(BEGIN_SYSTEM_CHANGE, 0, description);
  STATEMGRSTATUS status{};
  const BOOL made = SetRestorePoint(&info, &status);
  // The sequence is copied out even when the call fails.
  sequence = status.llSequenceNumber;
  if (made) return 0;
  // Wine's placeholder fails with status 0: a failure is a failure.
  return status.nStatus != 0 ? status.nStatus : ERROR_INTERNAL_ERROR;
}

void TSystemRestoreWorker::Execute() {
  // Any mode other than 0 does no work and reports -1.
  result_ = -1;
  if (mode_ == 0) {
    ComInit com;
    // Without it System Restore cannot call back and the point fails on
    // Windows 10 and 11; a refusal is logged and the attempt made all the same.
    InitializeRestoreComSecurity();
    std::wstring text;
    if (!IsRestoreEnabled(text)) EnableSystemRestore();
    result_ = static_cast<int>(CreateRestorePoint(L"Created by Orvel Mendkit", sequence_));
  }
  // wParam carries the result, and lParam carries kRestoreDoneMark to mark this close as the
  // worker's.
  PostMessageW(target_, WM_CLOSE, static_cast<WPARAM>(result_), kRestoreDoneMark);
}

RestorePointOutcome CreateRestorePointBeforeRepair(RestorePointUi& ui) {
  if (!IsRestoreSupported()) return RestorePointOutcome::NotMade;
  // Yes means repair without a point (NotMade); no means Cancelled.
  auto fail = [&ui] {
    const std::wstring text = ui.Text(L"Message", L"RestorePointFail", L"Failure to create restore point.") + L"\n" +
                              ui.Text(L"Message", L"RepairWithoutRestorePoint",
                                      L"Do you want to run the repair without a restore point?");
    return ui.AskYesNo(text, ui.Text(L"Translation", L"Error", L"Error")) ? RestorePointOutcome::NotMade
                                                                          : RestorePointOutcome::Cancelled;
  };
  if (!LoadRestoreLibrary()) return fail();
  std::wstring status;
  // Declining the offer returns NotMade without more questions; accepting leaves the enabling to
  // the worker, which does it when IsRestoreEnabled says no.
  if (!IsRestoreEnabled(status) &&
      !ui.AskYesNo(ui.Text(L"Message", L"EnableRestore",
                           L"System Restore is disabled. Do you want to enable system restore?"),
                   ui.Text(L"Translation", L"Confirm", L"Confirm")))
    return RestorePointOutcome::NotMade;
  const HCURSOR previous = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const std::wstring text = ui.Text(L"Message", L"SysCreating", L"Creating a system restore point...");
  HWND busy = ui.PrepareBusy(text);
  // If Start fails the worker is deleted here; after a successful start this function does not
  // delete it.
  auto* worker = new TSystemRestoreWorker(0, busy, 0);
  if (!worker->Start()) {
    delete worker;
    SetCursor(previous);
    return fail();
  }
  const int result = ui.ShowBusyModal();
  SetCursor(previous);
  // Any result other than 0, including the worker's -1, leads to the failure question.
  if (result != 0) return fail();
  return RestorePointOutcome::Made;
}

}  // namespace omk
