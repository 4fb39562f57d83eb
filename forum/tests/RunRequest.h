#pragma once
// Runs a forum request as the programs do: started from the user-interface
// thread, whose message loop then carries its completion event.
#include <windows.h>

#include <string>

#include "forum/ForumRequest.h"

namespace omk::test {

struct RequestOutcome {
  bool completed = false;  // the completion event ran
  bool onUiThread = false;
  bool failed = false;
  std::wstring reply;
};

// Starts request (which then frees itself) and pumps messages until its
// completion event has run, or at most a minute.
inline RequestOutcome RunRequest(ForumRequest* request) {
  RequestOutcome out;
  if (!UiThread::IsCurrent() && !UiThread::Attach()) return out;
  request->OnTerminate = [&out, request] {
    out.completed = true;
    out.onUiThread = UiThread::IsCurrent();
    out.failed = request->Failed();
    out.reply = request->ReplyText();
  };
  if (!request->Start()) {
    delete request;
    return out;
  }
  const DWORD deadline = GetTickCount() + 60000;
  while (!out.completed && static_cast<LONG>(deadline - GetTickCount()) > 0) {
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
