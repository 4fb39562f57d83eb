#pragma once
// A message loop that ends as soon as a condition holds, also when what
// made it hold was a sent message (which GetMessage handles without
// returning).
#include <windows.h>

namespace omk {

template <typename Condition>
void PumpMessagesUntil(Condition done) {
  while (!done()) {
    MSG message;
    while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT);
  }
}

}  // namespace omk
