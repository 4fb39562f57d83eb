#include "forum/service/ServiceSwitches.h"

#include <cwctype>

namespace omk {
namespace {

bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

}  // namespace

bool HasSwitch(const std::vector<std::wstring>& args, const std::wstring& name) {
  for (const auto& arg : args) {
    if (arg.size() < 2 || (arg[0] != L'/' && arg[0] != L'-')) continue;
    if (EqualsIgnoringCase(arg.substr(1), name)) return true;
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
