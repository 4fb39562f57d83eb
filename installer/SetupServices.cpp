/*
 * Carries out the set-up's service steps: removal checks that the service exists and runs the
 * given program before uninstalling it, and starting waits for the service to run.
 */
#include "installer/SetupServices.h"

#include "forum/service/ServiceApplication.h"
#include "platform/TextCase.h"
#include "platform/win/Services.h"

namespace omk {

bool RemoveOwnService(const std::wstring& name, const std::wstring& program_path) {
  if (!ServiceExists(name)) return true;
  // Paths compare case-folded, so "c:\x.EXE" matches "C:\x.exe"; a mismatch counts as success and
  // leaves the service alone.
  if (!program_path.empty() && FoldCase(ServiceImagePath(name)) != FoldCase(program_path)) return true;
  ServiceDefinition definition;
  definition.name = name;
  return ServiceApplication::Uninstall(definition, nullptr);
}

bool StartInstalledService(const std::wstring& name) {
  return ControlServiceAndWait(name, ServiceAction::Start, 5000);
}

}  // namespace omk
