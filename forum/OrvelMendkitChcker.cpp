// Entry point of the reply-check service program.
#include <windows.h>

#include "forum/service/ServiceApplication.h"
#include "forum/service/TopicCheck.h"
#include "forum/service/UCheckServer.h"
#include "platform/win/DiagnosticLogFile.h"
#include "platform/win/OwnProcess.h"
#include "platform/win/WorkerThread.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The main thread carries timers and request completions.
  omk::UiThread::Attach();
  std::wstring folder = omk::ExecutableFolder();
  // The service's own log lies beside it, never in a folder of the user's.
  auto diagnostics = omk::StartDiagnosticLog(folder + L"OrvelMendkitChcker.log");
  omk::TOrvelMendkitTip service(folder, omk::TopicCheckStarter(folder));
  omk::ServiceApplication app(omk::TOrvelMendkitTip::Definition(),
                              [&service](omk::ServiceControl& control) { service.ServiceExecute(control); });
  return app.Run(omk::CommandLineArguments());
}
