// Entry point of the assistance client: one instance at a time (a second
// start brings the running window to the front and ends), then the main
// window on the community site until it is closed, which ends the process.
#include <windows.h>

#include "assist/ApplicationWindow.h"
#include "assist/RunOnce.h"
#include "assist/uMain.h"
#include "controls/Form.h"
#include "platform/win/Handles.h"
#include "platform/win/OwnProcess.h"
#include "platform/win/ServerSettingsFile.h"
#include "platform/win/WorkerThread.h"

namespace {

int RunClient() {
  omk::TRunOnce block;
  omk::TApplicationWindow application;
  if (!block.IsFirstInstance(application.Handle())) {
    omk::BringToForeground(FindWindowW(omk::TfrmOrvelAidmateMain::kWindowClass, nullptr));
    return 0;
  }
  omk::UiThread::Attach();
  const omk::ServerSettings& servers = omk::ProgramServerSettings();
  omk::TAidmateSetup setup;
  setup.ProgramFolder = omk::ExecutableFolder();
  setup.InterfaceHost = servers.assist_interface;
  setup.Site = servers.assist_site;
  setup.Arguments = omk::CommandLineArguments();
  const std::wstring exe = omk::ExecutablePath();
  setup.ExeName = exe.substr(exe.find_last_of(L"\\/") + 1);

  auto* main = new omk::TfrmOrvelAidmateMain(setup);
  application.MainWindow = main->Handle();
  HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
  SendMessageW(main->Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  SendMessageW(main->Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  // Running workers and open windows end with the process.
  main->OnDestroyed = [] { ExitProcess(0); };
  main->Show();
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) omk::PumpMessage(m);
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  omk::ComInit com;
  return RunClient();
}
