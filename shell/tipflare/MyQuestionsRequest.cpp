#include "shell/tipflare/MyQuestionsRequest.h"

#include "shell/win/Startup.h"

namespace omk {

bool MainWindowRuns() { return FindWindowW(kMainWindowClass, nullptr) != nullptr; }

bool AskShownMainWindowForMyQuestions(DWORD timeout_ms) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    HWND main = FindWindowW(kMainWindowClass, nullptr);
    // Once it shows; a window that holds a modal one (the list itself,
    // opened by its own switch) ignores the request.
    if (main && IsWindowVisible(main))
      return PostMessageW(main, kOpenMyQuestionsMessage, 0, 0) != FALSE;
    if (GetTickCount64() - start >= timeout_ms) return false;
    Sleep(100);
  }
}

}  // namespace omk
