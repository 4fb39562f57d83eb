// Entry point of the reply-check service program.
#include <windows.h>

#include "forum/service/ServiceApplication.h"
#include "forum/service/TopicCheck.h"
#include "forum/service/UCheckServer.h"
#include "platform/win/DiagnosticLogFile.h"
#include "platform/win/OwnProcess.h"
#include "platform/win/WaitLoop.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // The main thread carries the timer and the requests' replies by waiting
  // on kernel objects: the service never loads the window library.
  omk::WaitLoop loop;
  std::wstring folder = omk::ExecutableFolder();
  // The service's own log lies beside it, never in a folder of the user's.
  auto diagnostics = omk::StartDiagnosticLog(folder + L"OrvelMendkitChcker.log");
  omk::TOrvelMendkitTip service(folder, loop, omk::TopicCheckStarter(folder, loop));
  omk::ServiceApplication app(omk::TOrvelMendkitTip::Definition(),
                              [&service](omk::ServiceControl& control) { service.ServiceExecute(control); }, loop);
  return app.Run(omk::CommandLineArguments());
}
