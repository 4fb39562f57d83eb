#include "shell/StartupDecision.h"

namespace omk {

const wchar_t kElevationMarker[] = L"7C3E91A05B2D48F6A19E0D3C5B7F2E84";

std::wstring ElevationParameters(const std::wstring& arguments) {
  return std::wstring(L"/") + kElevationMarker + L" " + arguments;
}

bool IsAskSwitch(const std::wstring& argument) {
  static const wchar_t kAsk[] = L"-ask";
  if (argument.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    wchar_t c = argument[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != kAsk[i]) return false;
  }
  return true;
}

StartupPlan DecideStartup(const StartupInputs& inputs) {
  StartupPlan plan;
  if (!inputs.is_admin && !inputs.window_found) {
    if (inputs.windows_major <= 5) {
      plan.action = StartupAction::ElevateWithRunas;
    } else if (inputs.skip_uac_task_runs_us && inputs.skip_uac_task_runs_us()) {
      plan.action = StartupAction::ElevateWithTask;
    } else {
      plan.action = StartupAction::ElevateWithRunas;
    }
    return plan;
  }
  const std::wstring first = inputs.arguments.empty() ? std::wstring() : inputs.arguments.front();
  if (!inputs.arguments.empty() && first == L"$UAC") {
    plan.action = StartupAction::RestartAsChild;
  } else if (inputs.window_found) {
    plan.action = StartupAction::RaiseRunningInstance;
  } else {
    plan.action = StartupAction::RunMainWindow;
    plan.hide_main_window = !inputs.arguments.empty() && IsAskSwitch(first);
  }
  return plan;
}

}  // namespace omk
