/*
 * Decides the start action from inputs gathered elsewhere. A process that is neither elevated nor
 * finds a running window asks for elevation; otherwise the first argument and whether a window
 * exists choose between a restart, raising the running instance and becoming it. Switch words are
 * compared with ASCII case folding only.
 */
#include "shell/StartupDecision.h"

#include <string_view>

namespace omk {

const wchar_t kElevationMarker[] = L"7C3E91A05B2D48F6A19E0D3C5B7F2E84";

std::wstring ElevationParameters(const std::wstring& arguments) {
  return std::wstring(L"/") + kElevationMarker + L" " + arguments;
}

const wchar_t kMyQuestionsSwitch[] = L"-questions";

namespace {

// argument equals the lower-case word in any letter case.
bool IsSwitch(const std::wstring& argument, std::wstring_view word) {
  if (argument.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    wchar_t c = argument[i];
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

bool IsAskSwitch(const std::wstring& argument) { return IsSwitch(argument, L"-ask"); }

bool IsMyQuestionsStart(const std::vector<std::wstring>& arguments) {
  if (arguments.empty()) return false;
  if (IsSwitch(arguments[0], kMyQuestionsSwitch)) return true;
  // The elevation marker must be the exact first argument, in its written case, before a switch in
  // second place counts.
  return arguments.size() > 1 && arguments[0] == std::wstring(L"/") + kElevationMarker &&
         IsSwitch(arguments[1], kMyQuestionsSwitch);
}

StartupPlan DecideStartup(const StartupInputs& inputs) {
  StartupPlan plan;
  plan.open_my_questions = IsMyQuestionsStart(inputs.arguments);
  // Elevation is decided first: "$UAC" and "-ask" are looked at only once the process is elevated
  // or a window exists.
  if (!inputs.is_admin && !inputs.window_found) {
    // The runas start carries the My questions switch; the task's start cannot.
    if (plan.open_my_questions) plan.elevation_arguments = kMyQuestionsSwitch;
    // Major versions up to 5 never consult the scheduler. On later ones the task check runs only
    // here, and an empty check counts as no task.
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
  // "$UAC" is compared exactly, unlike the other switches.
  if (!inputs.arguments.empty() && first == L"$UAC") {
    plan.action = StartupAction::RestartAsChild;
  } else if (inputs.window_found) {
    plan.action = StartupAction::RaiseRunningInstance;
  } else {
    plan.action = StartupAction::RunMainWindow;
    // "-ask" only matters for a new instance; when a window already exists it is ignored.
    plan.hide_main_window = !inputs.arguments.empty() && IsAskSwitch(first);
  }
  return plan;
}

}  // namespace omk
