/*
 * Answers which of the service program's three switches appear among the program arguments; each
 * flag scans all arguments on its own, so order and repeats do not matter.
 */
#include "forum/service/ServiceSwitches.h"
#include "platform/TextCase.h"

namespace omk {

bool HasSwitch(const std::vector<std::wstring>& args, const std::wstring& name) {
  for (const auto& arg : args) {
    // A lone "/" or "-" is no switch, and the rest after the sign must equal the name whole, so
    // "/installx" is not INSTALL.
    if (arg.size() < 2 || (arg[0] != L'/' && arg[0] != L'-')) continue;
    if (EqualsNoCase(arg.substr(1), name)) return true;
  }
  return false;
}

ServiceSwitches ParseServiceSwitches(const std::vector<std::wstring>& args) {
  ServiceSwitches s;
  s.install = HasSwitch(args, L"INSTALL");
  s.uninstall = HasSwitch(args, L"UNINSTALL");
  s.silent = HasSwitch(args, L"SILENT");
  return s;
}

}  // namespace omk
