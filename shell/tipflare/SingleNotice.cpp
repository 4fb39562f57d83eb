#include "shell/tipflare/SingleNotice.h"

#include <string>

#include "shell/tipflare/uTipflare.h"

namespace omk {
namespace {

const wchar_t kMutexName[] = L"Local\\OrvelMendkitTipflare";

// Whether the notice shown took the position.
bool HandTo(HWND shown, long long position) {
  const std::wstring text = std::to_wstring(position);
  COPYDATASTRUCT data{};
  data.dwData = kTipflarePositionData;
  data.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(text.c_str());
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(shown, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000,
                             &answer) &&
         answer == TRUE;
}

}  // namespace

SingleNotice::SingleNotice() : mutex_(CreateMutexW(nullptr, FALSE, kMutexName)) {}

SingleNotice::~SingleNotice() {
  if (owned_) ReleaseMutex(mutex_.Get());
}

bool SingleNotice::TakeOrHandOver(long long position, DWORD timeout_ms) {
  if (!mutex_) return true;  // no way to tell: better a second notice than none
  const ULONGLONG start = GetTickCount64();
  do {
    const DWORD taken = WaitForSingleObject(mutex_.Get(), 0);
    if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) {
      owned_ = true;
      return true;
    }
    // The notice shown may still be on its way to the screen, or on its way out.
    if (HWND shown = FindWindowW(kTipflareClass, nullptr); shown && HandTo(shown, position)) return false;
    Sleep(50);
  } while (GetTickCount64() - start < timeout_ms);
  return false;
}

}  // namespace omk
