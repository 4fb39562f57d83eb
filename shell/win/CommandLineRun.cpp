#include "shell/win/CommandLineRun.h"

#include <windows.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/DiagnosticLog.h"
#include "platform/IniText.h"
#include "platform/TextCase.h"
#include "platform/TextCodec.h"
#include "platform/win/Handles.h"
#include "platform/win/OwnProcess.h"
#include "platform/win/PumpUntil.h"
#include "repair/IssueCatalogue.h"
#include "repair/IssueDetection.h"
#include "repair/PerformanceRepairs.h"
#include "repair/RepairRights.h"
#include "repair/uPCFixHelper.h"
#include "shell/CommandLineRequest.h"
#include "shell/win/ConsoleOutput.h"
#include "shell/win/ConsoleRestorePointUi.h"
#include "shell/win/DataFolder.h"
#include "shell/win/Language.h"
#include "shell/win/RecheckText.h"
#include "shell/win/SettingsFiles.h"
#include "shell/win/Startup.h"

namespace omk {
namespace {

struct IssueState {
  std::wstring Name, Title;
  Detection Found;
};

// The language the user chose in the program, else the one that serves
// Windows' interface language, else English.
void LoadUsersLanguage(const std::wstring& folder, ConsoleOutput& console) {
  std::wstring name = LoadSettings(ResolveDataFolder(folder), folder, UserSecretCodec()).language_name;
  if (name.empty()) name = DetectLanguage(folder, ListLanguages(folder));
  std::wstring languageName = L"English", languageFile;
  LoadLanguage(folder, name.empty() ? L"English" : name, &languageName, &languageFile,
               [&console](const std::wstring& text, const std::wstring&) { console.Error(text + L"\r\n"); });
}

std::wstring TitleOf(const TFixObject& issue) { return Translate(L"PCIssues", issue.TranTitle, issue.DefTitle); }

std::string Utf8(const std::wstring& text) { return WideToUtf8(text); }

std::wstring JsonText(const std::vector<IssueState>& states) {
  nlohmann::json array = nlohmann::json::array();
  for (const IssueState& state : states)
    array.push_back({{"name", Utf8(state.Name)},
                     {"title", Utf8(state.Title)},
                     {"state", Utf8(DetectStateName(state.Found.State))},
                     {"evidence", Utf8(state.Found.Evidence)}});
  return Utf8ToWide(array.dump(2)) + L"\r\n";
}

std::wstring StateLine(const IssueState& state) {
  return state.Name + L" (" + state.Title + L"): " + DetectStateName(state.Found.State) + L"\r\n    " +
         state.Found.Evidence + L"\r\n";
}

class CommandLineRun {
 public:
  CommandLineRun(const CommandRequest& request, const std::vector<std::wstring>& arguments)
      : request_(request), arguments_(arguments) {}

  int Run() {
    if (request_.mode == CommandMode::Bad) {
      console_.Error(L"OrvelMendkit: " + request_.error + L"\r\n" + CommandLineUsage());
      return kExitBadArguments;
    }
    if (request_.mode == CommandMode::Help) {
      console_.Out(CommandLineUsage());
      return kExitDone;
    }
    folder_ = ExecutableFolder();
    LoadUsersLanguage(folder_, console_);
    catalogue_ = std::make_unique<IniText>(IssueCatalogueText());
    helper_ = std::make_unique<TFixHelper>(catalogue_.get(), folder_);
    switch (request_.mode) {
      case CommandMode::List: return List();
      case CommandMode::Scan: return Scan();
      default: return Fix();
    }
  }

 private:
  int List() {
    for (int i = 0; i < helper_->IssueCount(); ++i) {
      const TFixObject* issue = helper_->IssueAt(i);
      console_.Out(issue->TranTitle + L"\t" + TitleOf(*issue) + L"\r\n");
    }
    return kExitDone;
  }

  int Scan() {
    std::vector<IssueState> states;
    bool present = false;
    for (int i = 0; i < helper_->IssueCount(); ++i) {
      const TFixObject* issue = helper_->IssueAt(i);
      states.push_back({issue->TranTitle, TitleOf(*issue), DetectIssue(issue->FixType)});
      present = present || states.back().Found.State == DetectState::Present;
    }
    if (request_.json) {
      console_.Out(JsonText(states));
    } else {
      for (const IssueState& state : states) console_.Out(StateLine(state));
    }
    return present ? kExitStillPresent : kExitDone;
  }

  // The records named on the command line, in their order; empty after
  // printing the first unknown name.
  std::vector<TFixObject*> NamedIssues() {
    std::vector<TFixObject*> issues;
    for (const std::wstring& name : request_.names) {
      TFixObject* match = nullptr;
      for (int i = 0; i < helper_->IssueCount() && !match; ++i)
        if (EqualsNoCase(helper_->IssueAt(i)->TranTitle, name)) match = helper_->IssueAt(i);
      if (!match) {
        console_.Error(L"OrvelMendkit: there is no problem named \"" + name +
                       L"\"; /list shows the names. Nothing was changed.\r\n");
        return {};
      }
      issues.push_back(match);
    }
    return issues;
  }

  int Fix() {
    const std::vector<TFixObject*> issues = NamedIssues();
    if (issues.empty()) return kExitBadArguments;
    const int rights = CheckRights(issues);
    if (rights >= 0) return rights;
    std::vector<IssueState> states;
    bool allFixed = true;
    for (TFixObject* issue : issues) {
      IssueState state{issue->TranTitle, TitleOf(*issue), {}};
      const bool repaired = Repair(*issue, state.Found);
      if (repaired) state.Found = issue->Recheck;
      allFixed = allFixed && repaired && state.Found.State != DetectState::Present;
      if (!request_.json && repaired) console_.Out(L"    " + RecheckText(state.Found) + L"\r\n");
      states.push_back(std::move(state));
    }
    if (request_.json) console_.Out(JsonText(states));
    return allFixed ? kExitDone : kExitStillPresent;
  }

  // kExitNotElevated, the elevated run's exit code, or -1 to go on here.
  int CheckRights(const std::vector<TFixObject*>& issues) {
    const TFixObject* needing = nullptr;
    for (const TFixObject* issue : issues)
      if (!needing && RepairNeedsAdministrator(issue->FixType)) needing = issue;
    if (!needing || IsRunningAsAdmin()) return -1;
    if (request_.elevate) return RunElevatedAndWait();
    console_.Error(L"OrvelMendkit: repairing " + needing->TranTitle +
                   L" needs administrator rights; run it from an elevated prompt or add /elevate. Nothing was "
                   L"changed.\r\n");
    return kExitNotElevated;
  }

  // The same run again through the "runas" verb (which asks the user), without /elevate.
  int RunElevatedAndWait() {
    std::wstring parameters;
    for (const std::wstring& argument : arguments_) {
      if (EqualsNoCase(argument, L"/elevate")) continue;
      parameters += (parameters.empty() ? L"\"" : L" \"") + argument + L"\"";
    }
    const std::wstring file = ExecutablePath();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info) || !info.hProcess) {
      console_.Error(L"OrvelMendkit: administrator rights were not granted. Nothing was changed.\r\n");
      return kExitNotElevated;
    }
    UniqueHandle process(info.hProcess);
    console_.Out(L"The repairs run with administrator rights in a separate process.\r\n");
    WaitForSingleObject(process.Get(), INFINITE);
    DWORD code = kExitStillPresent;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<int>(code);
  }

  // Runs one repair with its confirmations answered yes; false when it
  // could not run (found stays as it is then, with why).
  bool Repair(TFixObject& issue, Detection& found) {
    const std::wstring title = TitleOf(issue);
    if ((issue.FixType == itSpeedSlow || issue.FixType == itBootSlow) && SweepsuiteFolder().empty()) {
      found = {DetectState::Unknown, L"The repair needs Orvel Sweepsuite, which is not installed."};
      if (!request_.json) console_.Out(issue.TranTitle + L": " + found.Evidence + L"\r\n");
      return false;
    }
    if (!request_.json) console_.Out(issue.TranTitle + L": " + title + L"\r\n");
    if (issue.FixType == itRenewPC) {
      ConsoleRestorePointUi ui([this](const std::wstring& text) {
        if (!request_.json) console_.Out(L"    " + text);
      });
      CreateRestorePointBeforeRepair(ui);
    }
    bool ended = false;
    helper_->OnFixFinish = [&ended, &issue](TFixObject* sender) { ended = ended || sender == &issue; };
    if (!issue.StartFix()) {
      found = {DetectState::Unknown, L"The repair could not be started."};
      return false;
    }
    PumpMessagesUntil([&ended] { return ended; });
    helper_->OnFixFinish = nullptr;
    if (!request_.json) {
      if (issue.ChangedNothing)
        console_.Out(L"    " + Translate(L"Message", L"NothingChanged",
                                                     L"This repair found nothing to change on this version of Windows.") + L"\r\n");
      else if (issue.NeedReboot)
        console_.Out(L"    " + Translate(L"PCIssues", L"NeedReboot",
                                                     L"You may need to restart your PC after completing the repair.") + L"\r\n");
    }
    return ended;
  }

  const CommandRequest& request_;
  const std::vector<std::wstring>& arguments_;
  ConsoleOutput console_;
  std::wstring folder_;
  std::unique_ptr<IniText> catalogue_;
  std::unique_ptr<TFixHelper> helper_;
};

}  // namespace

int RunCommandLine(const std::vector<std::wstring>& arguments) {
  const CommandRequest request = ParseCommandLine(arguments);
  try {
    return CommandLineRun(request, arguments).Run();
  } catch (...) {
    LogCaughtException(L"command-line run");
    return kExitStillPresent;
  }
}

}  // namespace omk
