#include "platform/win/WorkerThread.h"

#include <atomic>
#include <memory>

#include "platform/win/Handles.h"
#include "platform/DiagnosticLog.h"

namespace omk {
namespace {

// Messages of the carrier window. A sent call carries a pointer to the
// caller's function (the caller waits, so it stays alive); a posted call owns
// a heap copy that the window procedure deletes.
constexpr UINT kRunSentCall = WM_APP + 1;
constexpr UINT kRunPostedCall = WM_APP + 2;
constexpr LRESULT kCallRan = 1;
constexpr LRESULT kCallThrew = 2;
constexpr wchar_t kCarrierClass[] = L"OmkUiThreadCarrier";

// Written only by Attach and Detach on the user-interface thread; read by
// workers after the window exists.
std::atomic<HWND> g_carrier{nullptr};
std::atomic<DWORD> g_uiThreadId{0};

LRESULT RunGuarded(const std::function<void()>& call) {
  try {
    if (call) call();
    return kCallRan;
  } catch (...) {
    LogCaughtException(L"call on the user-interface thread");
    return kCallThrew;
  }
}

LRESULT CALLBACK CarrierProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case kRunSentCall:
      return RunGuarded(*reinterpret_cast<const std::function<void()>*>(lparam));
    case kRunPostedCall: {
      std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(lparam));
      return RunGuarded(*call);
    }
    default:
      return DefWindowProcW(hwnd, msg, wparam, lparam);
  }
}

bool RegisterCarrierClass() {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = CarrierProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kCarrierClass;
  return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

bool UiThread::Attach() {
  if (g_carrier) return g_uiThreadId == GetCurrentThreadId();
  if (!RegisterCarrierClass()) return false;
  HWND hwnd = CreateWindowExW(0, kCarrierClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return false;
  g_uiThreadId = GetCurrentThreadId();
  g_carrier = hwnd;
  return true;
}

void UiThread::Detach() {
  if (!g_carrier || g_uiThreadId != GetCurrentThreadId()) return;
  HWND hwnd = g_carrier;
  g_carrier = nullptr;
  g_uiThreadId = 0;
  // Calls posted but not yet run are dropped, their storage freed.
  MSG msg;
  while (PeekMessageW(&msg, hwnd, kRunPostedCall, kRunPostedCall, PM_REMOVE)) {
    delete reinterpret_cast<std::function<void()>*>(msg.lParam);
  }
  DestroyWindow(hwnd);
}

bool UiThread::IsCurrent() { return g_carrier && g_uiThreadId == GetCurrentThreadId(); }

bool UiThread::RunSync(const std::function<void()>& call) {
  HWND hwnd = g_carrier;
  if (!hwnd) return false;
  if (IsCurrent()) return RunGuarded(call) == kCallRan;
  LRESULT result = SendMessageW(hwnd, kRunSentCall, 0, reinterpret_cast<LPARAM>(&call));
  return result == kCallRan;
}

bool UiThread::Post(std::function<void()> call) {
  HWND hwnd = g_carrier;
  if (!hwnd) return false;
  auto owned = std::make_unique<std::function<void()>>(std::move(call));
  if (!PostMessageW(hwnd, kRunPostedCall, 0, reinterpret_cast<LPARAM>(owned.get()))) return false;
  owned.release();  // the window procedure frees it
  return true;
}

WorkerThread::WorkerThread() = default;

WorkerThread::~WorkerThread() {
  if (handle_) CloseHandle(handle_);
}

bool WorkerThread::Start() {
  if (handle_) return false;
  DWORD id = 0;
  HANDLE h = CreateThread(nullptr, 0, &WorkerThread::ThreadProc, this, CREATE_SUSPENDED, &id);
  if (!h) return false;
  handle_ = h;
  threadId_ = id;
  SetThreadPriority(h, priority_);
  // From here on the thread may end and delete this object at any moment.
  ResumeThread(h);
  return true;
}

void WorkerThread::Synchronize(const std::function<void()>& call) {
  // Without a user-interface thread (a service, a console tool) the call runs here.
  if (UiThreadAttached()) {
    UiThread::RunSync(call);
  } else {
    RunGuarded(call);
  }
}

bool WorkerThread::UiThreadAttached() { return g_carrier != nullptr; }

DWORD WINAPI WorkerThread::ThreadProc(void* param) {
  auto* self = static_cast<WorkerThread*>(param);
  try {
    self->Execute();
  } catch (...) {
    // The work failed; the thread still ends normally with its end event.
    LogCaughtException(L"worker thread");
  }
  // The end event and the deletion run together on the user-interface thread,
  // so that the object's members are freed where they were used. Nothing of
  // the object may be touched here afterwards.
  auto finish = [self] {
    try {
      if (self->OnTerminate) self->OnTerminate();
    } catch (...) {
      LogCaughtException(L"worker thread's end event");
    }
    delete self;
  };
  if (!UiThread::RunSync(finish)) {
    if (!UiThreadAttached()) finish();
    // Otherwise the user-interface thread went away mid-call: the program is
    // ending, and the object is left to the process's end.
  }
  return 0;
}

}  // namespace omk
