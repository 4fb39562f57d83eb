#pragma once
// Runs the thread's messages (modal loops included) until a condition holds
// or a time limit passes; answers the condition.
#include <windows.h>

#include <functional>

#include "controls/Form.h"

namespace omk::test {

inline bool PumpUntil(const std::function<bool()>& done, DWORD limitMs = 15000) {
  const DWORD deadline = GetTickCount() + limitMs;
  while (!done()) {
    if (static_cast<LONG>(deadline - GetTickCount()) <= 0) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    ProcessMessages();
  }
  return true;
}

}  // namespace omk::test
