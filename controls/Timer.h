#pragma once
// A timer component. It needs no window: the thread's message loop (any
// loop that dispatches, modal ones included) runs its OnTimer.
#include <windows.h>

#include <functional>

#include "controls/Component.h"

namespace omk {

class TTimer : public TComponent {
 public:
  TTimer(TComponent* owner, std::wstring name, UINT interval = 1000);
  ~TTimer() override;
  ComponentKind Kind() const override { return ComponentKind::Timer; }

  bool Enabled() const { return id_ != 0; }
  void SetEnabled(bool enabled);
  UINT Interval() const { return interval_; }
  // A running timer restarts with the new interval.
  void SetInterval(UINT interval);
  std::function<void()> OnTimer;
  // One tick, as the message loop runs it.
  void Tick();

 private:
  static void CALLBACK Procedure(HWND, UINT, UINT_PTR id, DWORD);
  UINT interval_;
  UINT_PTR id_ = 0;
};

}  // namespace omk
