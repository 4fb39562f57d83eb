/*
 * Detects a running instance through a named page-file mapping of two 32-bit slots. The first
 * instance stores its window in slot 0, and later ones ask that window to restore.
 */
#include "assist/RunOnce.h"

namespace omk {

TRunOnce::TRunOnce(const wchar_t* name) {
  // The block is opened first and created only when absent. Only the creator zeroes the slots, so
  // a running owner's window is never wiped.
  mapping_.Reset(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, name));
  bool created = false;
  if (!mapping_) {
    mapping_.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, name));
    created = mapping_.Valid();
  }
  if (!mapping_) return;
  void* view = MapViewOfFile(mapping_.Get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 8);
  if (!view) {
    mapping_.Reset();
    return;
  }
  slots_ = static_cast<volatile uint32_t*>(view);
  if (created) {
    slots_[0] = 0;
    slots_[1] = 0;
  }
}

TRunOnce::~TRunOnce() {
  if (slots_) UnmapViewOfFile(const_cast<uint32_t*>(slots_));
}

bool TRunOnce::IsFirstInstance(HWND window) {
  // Without the block, every instance counts as first.
  if (!slots_) return true;
  if (slots_[0] == 0) {
    slots_[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(window));
    return true;
  }
  // A hung owner delays this call by at most 2 s.
  SendMessageTimeoutW(StoredWindow(), WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, 2000, nullptr);
  return false;
}

HWND TRunOnce::StoredWindow() const {
  return slots_ ? reinterpret_cast<HWND>(static_cast<uintptr_t>(slots_[0])) : nullptr;
}

void BringToForeground(HWND window) {
  if (!window) return;
  const DWORD own = GetCurrentThreadId();
  const DWORD front = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
  // Input is joined only to another thread that owns the foreground, and released afterwards only
  // when the join succeeded.
  const bool attached = front && front != own && AttachThreadInput(own, front, TRUE);
  ShowWindow(window, SW_SHOWNORMAL);
  SetForegroundWindow(window);
  BringWindowToTop(window);
  if (attached) AttachThreadInput(own, front, FALSE);
}

}  // namespace omk
