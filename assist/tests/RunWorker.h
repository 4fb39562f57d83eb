#pragma once
// Runs one of the client's workers as the client does: started from the
// user-interface thread, whose message loop then carries its end event.
#include <windows.h>

#include <string>

#include "platform/win/WorkerThread.h"

namespace omk::test {

struct WorkerOutcome {
  bool ended = false;  // the end event ran
  bool onUiThread = false;
  std::wstring reply;
};

// Starts worker (which then frees itself) and pumps messages until its end
// event has run, or at most a minute.
template <class Worker>
WorkerOutcome RunWorker(Worker* worker) {
  WorkerOutcome out;
  if (!UiThread::IsCurrent() && !UiThread::Attach()) return out;
  worker->OnTerminate = [&out, worker] {
    out.ended = true;
    out.onUiThread = UiThread::IsCurrent();
    out.reply = worker->Reply();
  };
  if (!worker->Start()) {
    delete worker;
    return out;
  }
  const DWORD deadline = GetTickCount() + 60000;
  while (!out.ended && static_cast<LONG>(deadline - GetTickCount()) > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  return out;
}

}  // namespace omk::test
