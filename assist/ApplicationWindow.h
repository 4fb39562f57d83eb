#pragma once
// The client's application window: a hidden top-level window made before
// anything else, whose handle the single-instance block keeps. A second
// start sends it the system command to restore itself; it then brings the
// main window back to the front.
#include <windows.h>

#include "controls/Window.h"

namespace omk {

class TApplicationWindow : public Window {
 public:
  TApplicationWindow();
  // The window brought back on a restore command (null: none yet).
  HWND MainWindow = nullptr;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace omk
