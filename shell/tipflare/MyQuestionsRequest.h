#pragma once
// The notifier's way into the main program's My questions. It starts the
// main program with the My questions switch: a running main window is then
// raised and opens the list. A main program that was not running may lose
// the switch on its way to elevation (the scheduled task that elevates it
// without a prompt starts it without arguments), so the notifier then also
// waits for the new main window to show and asks it itself; a window that
// has already opened the list ignores the second request.
#include <windows.h>

namespace omk {

// Whether a main window of the program exists now.
bool MainWindowRuns();

// Waits until a main window is shown, then asks it to open My questions.
// False when none showed within timeout_ms.
bool AskShownMainWindowForMyQuestions(DWORD timeout_ms);

}  // namespace omk
