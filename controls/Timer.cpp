#include "controls/Timer.h"
#include "platform/DiagnosticLog.h"

#include <map>

namespace omk {

namespace {
// Thread timers are told apart by the id the system gives them.
std::map<UINT_PTR, TTimer*>& Running() {
  static std::map<UINT_PTR, TTimer*> running;
  return running;
}
}  // namespace

TTimer::TTimer(TComponent* owner, std::wstring name, UINT interval)
    : TComponent(owner, std::move(name)), interval_(interval) {}

TTimer::~TTimer() { SetEnabled(false); }

void TTimer::SetEnabled(bool enabled) {
  if (enabled == Enabled()) return;
  if (enabled) {
    if (interval_ == 0) return;
    id_ = SetTimer(nullptr, 0, interval_, &TTimer::Procedure);
    if (id_) Running()[id_] = this;
  } else {
    KillTimer(nullptr, id_);
    Running().erase(id_);
    id_ = 0;
  }
}

void TTimer::SetInterval(UINT interval) {
  if (interval == interval_) return;
  interval_ = interval;
  if (Enabled()) {
    SetEnabled(false);
    SetEnabled(true);
  }
}

void TTimer::Tick() {
  if (OnTimer) OnTimer();
}

void CALLBACK TTimer::Procedure(HWND, UINT, UINT_PTR id, DWORD) {
  auto it = Running().find(id);
  if (it == Running().end()) return;
  try {
    it->second->Tick();
  } catch (...) {
    // No exception may unwind into the message loop.
    LogCaughtException(L"timer");
  }
}

}  // namespace omk
