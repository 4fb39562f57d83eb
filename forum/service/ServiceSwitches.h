#pragma once
// The command-line switches of the service program: "INSTALL", "UNINSTALL"
// and "SILENT", each written after "/" or "-" in any letter case.
#include <string>
#include <vector>

namespace omk {

struct ServiceSwitches {
  bool install = false;
  bool uninstall = false;
  bool silent = false;
};

// True when one of args is "/" or "-" followed by name, ignoring letter case.
bool HasSwitch(const std::vector<std::wstring>& args, const std::wstring& name);

ServiceSwitches ParseServiceSwitches(const std::vector<std::wstring>& args);

}  // namespace omk
