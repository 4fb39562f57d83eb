// Entry point of the reply-check service program.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "forum/service/ServiceApplication.h"
#include "forum/service/TopicCheck.h"
#include "forum/service/UCheckServer.h"
#include "platform/win/WorkerThread.h"

namespace {

std::vector<std::wstring> ProgramArguments() {
  std::vector<std::wstring> args;
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!argv) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(argv[i]);
  LocalFree(argv);
  return args;
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH * 2] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
  std::wstring folder(path, n);
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The main thread carries timers and request completions.
  omk::UiThread::Attach();
  std::wstring folder = ProgramFolder();
  omk::TOrvelMendkitTip service(folder, omk::TopicCheckStarter(folder));
  omk::ServiceApplication app(omk::TOrvelMendkitTip::Definition(),
                              [&service](omk::ServiceControl& control) { service.ServiceExecute(control); });
  return app.Run(ProgramArguments());
}
