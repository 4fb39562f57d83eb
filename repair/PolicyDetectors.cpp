// Detectors of the policies that switch off the Task Manager and the
// registry editor. The repair removes the per-user value; a machine value
// that does the same is reported too, so that a repair that cannot reach it
// is seen to have left the problem.
#include <windows.h>

#include <string>

#include "platform/win/Registry.h"
#include "repair/Detectors.h"

namespace omk {
namespace {

const wchar_t kSystemPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System";

struct PolicyRoot {
  HKEY Root;
  const wchar_t* Name;
};

Detection DetectPolicy(const wchar_t* value) {
  const std::wstring where = std::wstring(L"\\") + kSystemPolicies;
  for (const PolicyRoot& root : {PolicyRoot{HKEY_CURRENT_USER, L"HKCU"}, PolicyRoot{HKEY_LOCAL_MACHINE, L"HKLM"}}) {
    if (!RegValueExists(root.Root, kSystemPolicies, value)) continue;
    const int number = RegReadInteger(root.Root, kSystemPolicies, value, -1);
    const std::wstring place = std::wstring(value) + L" under " + root.Name + where;
    if (number == -1 && RegReadInteger(root.Root, kSystemPolicies, value, -2) == -2)
      return {DetectState::Unknown, place + L" is not a number."};
    if (number != 0) return {DetectState::Present, std::wstring(value) + L" is " + std::to_wstring(number) +
                                                       L" under " + root.Name + where + L"."};
  }
  return {DetectState::Absent, std::wstring(value) + L" is not set under HKCU" + where + L" or HKLM" + where + L"."};
}

}  // namespace

Detection DetectTaskMgrDisabled() { return DetectPolicy(L"DisableTaskMgr"); }
Detection DetectRegeditDisabled() { return DetectPolicy(L"DisableRegistryTools"); }

}  // namespace omk
