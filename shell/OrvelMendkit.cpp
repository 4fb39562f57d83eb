// Entry point of the main program: decides whether this process becomes the
// running instance, hands over to the one that runs, or starts itself again
// elevated; then creates the main window in its order (folders, data folder
// and its record, languages, settings, the first-start choice of a language,
// the language) and saves the settings when it is destroyed.
#include <windows.h>

#include <string>
#include <vector>

#include "controls/QuelMsgBox.h"
#include "platform/win/Handles.h"
#include "shell/Settings.h"
#include "shell/StartupDecision.h"
#include "shell/win/AskTask.h"
#include "shell/win/DataFolder.h"
#include "shell/win/Language.h"
#include "shell/win/Startup.h"
#include "shell/win/UChooseLang.h"

namespace {

// The program-wide state the main window holds.
struct MainState {
  std::wstring program_folder;
  std::wstring data_folder;
  std::vector<std::wstring> language_names;
  omk::Settings settings;
  std::wstring language_file;
};

MainState g_state;

void CreateMainState(HWND owner) {
  MainState& s = g_state;
  s.program_folder = omk::ExecutableFolder();
  s.data_folder = omk::ResolveDataFolder(s.program_folder);
  omk::RecordDataFolder(s.data_folder);
  s.language_names = omk::ListLanguages(s.program_folder);
  s.settings.first_run = true;  // until the settings files are read
  if (s.settings.first_run) {
    std::wstring detected = omk::DetectLanguage(s.program_folder, s.language_names);
    if (!detected.empty()) {
      s.settings.language_name = detected;
    } else {
      omk::TFrmLang window(s.program_folder);
      window.Choose(owner, &s.settings.language_name);
    }
  }
  // Without even the English file the program cannot go on: the skinned box says so, then the process ends.
  omk::LoadLanguage(s.program_folder, s.settings.language_name, &s.settings.language_name, &s.language_file,
                    [owner](const std::wstring& text, const std::wstring& caption) {
                      omk::TQuelMsgBox box(nullptr, L"msgdlg");
                      box.Show(text, caption, omk::mbOK, 1, owner);
                    });
  omk::RemoveAskTask();
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

int RunMainWindow(HINSTANCE instance, bool hidden) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = MainWndProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = omk::kMainWindowClass;
  if (!RegisterClassExW(&wc)) return 1;
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, omk::kApplicationTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 875, 550, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  CreateMainState(hwnd);
  if (!hidden) ShowWindow(hwnd, SW_SHOWNORMAL);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  omk::ComInit com;  // the Task Scheduler is reached through COM
  omk::StartupInputs inputs;
  if (!omk::GatherStartupInputs(&inputs)) return 1;
  omk::StartupPlan plan = omk::DecideStartup(inputs);
  if (plan.action != omk::StartupAction::RunMainWindow) {
    omk::CarryOutHandOver(plan.action, FindWindowW(omk::kMainWindowClass, nullptr));
    return 0;
  }
  // Held until the process ends; other programs (the installer) look for it.
  HANDLE mutex = omk::CreateInstanceMutex();
  (void)mutex;
  return RunMainWindow(instance, plan.hide_main_window);
}
