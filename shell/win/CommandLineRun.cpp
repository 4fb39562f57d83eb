/*
 * Carries out a parsed command line against the repair catalogue and the change journal, printing
 * to the console. RunCommandLine parses the arguments and hands them to a CommandLineRun, which
 * answers usage errors and help first, then loads settings, language, catalogue, repair helper and
 * journal folder before dispatching on the mode. Repairs and undos first check administrator
 * rights, either failing or rerunning the whole command elevated and passing that process's exit
 * code on. Results print as text or, for scan and fix, as JSON.
 */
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
#include "repair/ChangeUndo.h"
#include "repair/IssueCatalogue.h"
#include "repair/IssueDetection.h"
#include "repair/PerformanceRepairs.h"
#include "repair/RepairRights.h"
#include "repair/uPCFixHelper.h"
#include "shell/CommandLineRequest.h"
#include "shell/win/ChangeSentence.h"
#include "shell/win/CommandLineJournal.h"
#include "shell/win/ConsoleOutput.h"
#include "shell/win/ConsoleRestorePointUi.h"
#include "shell/win/DataFolder.h"
#include "shell/win/Language.h"
#include "shell/win/RecheckText.h"
#include "shell/win/SettingsFiles.h"
#include "shell/win/Startup.h"

namespace omk {
namespace {

// The outcome for one catalogue problem, shared by the text and JSON output of scan and fix.
struct IssueState {
  std::wstring Name, Title;
  Detection Found;
  JournalRun Journal;  // /fix: what the repair changed; empty when nothing
};

// The language the user chose in the program, else the one that serves
// Windows' interface language, else English.
void LoadUsersLanguage(const std::wstring& folder, const Settings& settings, ConsoleOutput& console) {
  // The language name and file that LoadLanguage reports back are not used here; load errors go to
  // the error stream.
  std::wstring name = settings.language_name;
  if (name.empty()) name = DetectLanguage(folder, ListLanguages(folder));
  std::wstring languageName = L"English", languageFile;
  LoadLanguage(folder, name.empty() ? L"English" : name, &languageName, &languageFile,
               [&console](const std::wstring& text, const std::wstring&) { console.Error(text + L"\r\n"); });
}

std::wstring TitleOf(const TFixObject& issue) { return Translate(L"PCIssues", issue.TranTitle, issue.DefTitle); }

std::string Utf8(const std::wstring& text) { return WideToUtf8(text); }

// nlohmann::json needs UTF-8 strings, so every field is converted before going in, and the
// indented dump (two spaces) is converted back for the console. withChanges adds the run name,
// empty when nothing was recorded, and the change sentences.
std::wstring JsonText(const std::vector<IssueState>& states, bool withChanges) {
  nlohmann::json array = nlohmann::json::array();
  for (const IssueState& state : states) {
    nlohmann::json object = {{"name", Utf8(state.Name)},
                             {"title", Utf8(state.Title)},
                             {"state", Utf8(DetectStateName(state.Found.State))},
                             {"evidence", Utf8(state.Found.Evidence)}};
    if (withChanges) {
      object["run"] = Utf8(RunIdOf(state.Journal.FilePath));
      nlohmann::json changes = nlohmann::json::array();
      for (const ChangeEntry& entry : state.Journal.Run.Entries) changes.push_back(Utf8(ChangeSentence(entry)));
      object["changes"] = std::move(changes);
    }
    array.push_back(std::move(object));
  }
  return Utf8ToWide(array.dump(2)) + L"\r\n";
}

std::wstring StateLine(const IssueState& state) {
  return state.Name + L" (" + state.Title + L"): " + DetectStateName(state.Found.State) + L"\r\n    " +
         state.Found.Evidence + L"\r\n";
}

// Keeps references to the request, arguments and host, so they must outlive the object;
// RunCommandLine builds it as a temporary within one expression.
class CommandLineRun {
 public:
  CommandLineRun(const CommandRequest& request, const std::vector<std::wstring>& arguments,
                 const CommandLineHost& host)
      : request_(request), arguments_(arguments), host_(host) {}

  int Run() {
    // Bad arguments and help are answered before any settings, language or catalogue are loaded.
    if (request_.mode == CommandMode::Bad) {
      console_.Error(L"OrvelMendkit: " + request_.error + L"\r\n" + CommandLineUsage());
      return kExitBadArguments;
    }
    if (request_.mode == CommandMode::Help) {
      console_.Out(CommandLineUsage());
      return kExitDone;
    }
    folder_ = host_.ProgramFolder;
    const std::wstring dataFolder = ResolveDataFolder(folder_);
    const Settings settings = LoadSettings(dataFolder, folder_, UserSecretCodec());
    // The language is loaded before the catalogue, since the titles that TitleOf returns come from
    // it.
    LoadUsersLanguage(folder_, settings, console_);
    catalogue_ = std::make_unique<IniText>(IssueCatalogueText());
    helper_ = std::make_unique<TFixHelper>(catalogue_.get(), folder_);
    // The same journal as the window's, so that either can undo the other's runs.
    journalFolder_ = dataFolder + L"Changes";
    JournalLimits limits;
    limits.KeepRuns = settings.journal_keep_runs;
    limits.KeepDays = settings.journal_keep_days;
    // The journal folder is set before any repair runs, so each repair run is recorded there.
    helper_->SetJournalFolder(journalFolder_, limits);
    switch (request_.mode) {
      case CommandMode::List: return List();
      case CommandMode::Scan: return Scan();
      case CommandMode::Undo: return Undo();
      case CommandMode::UndoList: return ListRuns();
      default: return Fix();
    }
  }

 private:
  int List() {
    for (int i = 0; i < helper_->IssueCount(); ++i) {
      const TFixObject* issue = helper_->IssueAt(i);
      // The first column is the name /fix accepts; the second is the translated title.
      console_.Out(issue->TranTitle + L"\t" + TitleOf(*issue) + L"\r\n");
    }
    return kExitDone;
  }

  int Scan() {
    std::vector<IssueState> states;
    bool present = false;
    for (int i = 0; i < helper_->IssueCount(); ++i) {
      const TFixObject* issue = helper_->IssueAt(i);
      // Only Present sets the still-present exit code; an Unknown state does not.
      states.push_back({issue->TranTitle, TitleOf(*issue), DetectIssue(issue->FixType), {}});
      present = present || states.back().Found.State == DetectState::Present;
    }
    if (request_.json) {
      console_.Out(JsonText(states, false));
    } else {
      for (const IssueState& state : states) console_.Out(StateLine(state));
    }
    return present ? kExitStillPresent : kExitDone;
  }

  // The records named on the command line, in their order; empty after
  // printing the first unknown name.
  std::vector<TFixObject*> NamedIssues() {
    // Names match case-insensitively against TranTitle, and a repeated name yields its record
    // twice. With no names at all the result is also empty, which Fix reports as bad arguments.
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
    // One rights check covers every named problem; the first that needs administrator rights names
    // the task in the refusal message.
    const TFixObject* needing = nullptr;
    for (const TFixObject* issue : issues)
      if (!needing && RepairNeedsAdministrator(issue->FixType)) needing = issue;
    const int rights = CheckRights(needing != nullptr, needing ? L"repairing " + needing->TranTitle : L"");
    // A value of 0 or more is the exit code to return: the refusal, or the elevated run's result.
    if (rights >= 0) return rights;
    std::vector<IssueState> states;
    bool allFixed = true;
    for (TFixObject* issue : issues) {
      IssueState state{issue->TranTitle, TitleOf(*issue), {}, {}};
      const bool repaired = Repair(*issue, state.Found);
      if (repaired) {
        state.Found = issue->Recheck;
        // A record that cannot be read back keeps its file's name: the run did change something.
        if (!issue->LastJournal.empty() && !LoadJournalRun(issue->LastJournal, state.Journal))
          state.Journal = {issue->LastJournal, {}};
        if (!request_.json) PrintChanges(*issue, state.Journal);
      }
      // A repair that could not run, or one whose recheck still finds the problem, makes the run
      // exit with the still-present code.
      allFixed = allFixed && repaired && state.Found.State != DetectState::Present;
      if (!request_.json && repaired) console_.Out(L"    " + RecheckText(state.Found) + L"\r\n");
      states.push_back(std::move(state));
    }
    if (request_.json) console_.Out(JsonText(states, true));
    return allFixed ? kExitDone : kExitStillPresent;
  }

  // What the repair changed, in plain words, and the run that recorded it.
  void PrintChanges(const TFixObject& issue, const JournalRun& journal) {
    // With no journal file, a repair that changed nothing stays silent here, because Repair has
    // already said so.
    if (journal.FilePath.empty()) {
      if (!issue.ChangedNothing)
        console_.Out(L"    " + Translate(L"Changes", L"NoChanges", L"This repair changed nothing.") + L"\r\n");
      return;
    }
    const std::wstring id = RunIdOf(journal.FilePath);
    console_.Out(L"    " + Translate(L"Changes", L"WhatChanged", L"What changed") + L" (run " + id + L"; /undo " + id +
                 L" puts it back):\r\n" +
                 (journal.Run.Issue.empty()
                      ? L"      " +
                            Translate(L"Changes", L"UndoUnreadable",
                                      L"The record of this repair could not be read or updated.") +
                            L"\r\n"
                      : ChangeLines(journal.Run, L"      ")));
  }

  int ListRuns() {
    const std::vector<JournalRun> runs = LoadJournalRuns(journalFolder_);
    if (runs.empty()) console_.Out(Translate(L"Changes", L"UndoNone", L"No repair has been recorded yet.") + L"\r\n");
    // Prints from the last loaded run to the first.
    for (size_t i = runs.size(); i-- > 0;) console_.Out(RunListLine(runs[i]));
    return kExitDone;
  }

  int Undo() {
    const std::vector<JournalRun> runs = LoadJournalRuns(journalFolder_);
    const bool named = !request_.names.empty();
    if (runs.empty() && !named) {
      console_.Out(Translate(L"Changes", L"UndoNone", L"No repair has been recorded yet.") + L" Nothing to undo.\r\n");
      return kExitDone;
    }
    // When runs is empty a name is always given here, and FindRun then returns 0, which fails the
    // test below; runs.size() - 1 is reached only with at least one run.
    const size_t index = named ? FindRun(runs, request_.names[0]) : runs.size() - 1;
    if (index >= runs.size()) {
      console_.Error(L"OrvelMendkit: there is no recorded run \"" + request_.names[0] +
                     L"\"; /undo /list shows them. Nothing was changed.\r\n");
      return kExitBadArguments;
    }
    const JournalRun& run = runs[index];
    const std::wstring id = RunIdOf(run.FilePath);
    const std::wstring title = RunTitleText(run.Run);
    console_.Out(L"Run " + id + L": " + run.Run.Title + (title == run.Run.Title ? L"" : L" (" + title + L")") + L", " +
                 run.Run.Started + L"\r\n");
    if (run.Run.Undone) {
      console_.Out(L"    " + Translate(L"Changes", L"UndoAlready", L"This repair was undone already.") + L"\r\n");
      return kExitDone;
    }
    // The window asks here; a command line has nobody to ask, and putting
    // back this run alone would also take back the later runs' changes.
    const std::vector<size_t> later = LaterRunsTouchingSamePlaces(runs, index);
    if (!later.empty()) {
      std::wstring names;
      for (size_t i : later) names += L"    " + RunListLine(runs[i]);
      console_.Error(L"OrvelMendkit: not undone: a later run changed the same places since. Undo it first, newest "
                     L"first, or undo this run from the program's window, which asks. Nothing was changed.\r\n" +
                     names);
      return kExitUndoRefused;
    }
    const int rights = CheckRights(RepairNeedsAdministrator(ParseIssueType(run.Run.Issue)), L"undoing run " + id);
    if (rights >= 0) return rights;
    const UndoOutcome outcome = UndoJournalRun(run.FilePath);
    console_.Out(UndoReport(run.Run, outcome));
    // An unreadable record or any change not restored gives the still-present exit code.
    return outcome.Unreadable || !outcome.NotRestored.empty() ? kExitStillPresent : kExitDone;
  }

  // kExitNotElevated, the elevated run's exit code, or -1 to go on here.
  int CheckRights(bool needed, const std::wstring& what) {
    // -1 means go on in this process; needing no rights or already holding them both do so.
    if (!needed || host_.IsElevated()) return -1;
    if (request_.elevate) return RunElevatedAndWait();
    console_.Error(L"OrvelMendkit: " + what +
                   L" needs administrator rights; run it from an elevated prompt or add /elevate. Nothing was "
                   L"changed.\r\n");
    return kExitNotElevated;
  }

  // The same run again with administrator rights, without /elevate.
  int RunElevatedAndWait() {
    // Each argument is quoted, and /elevate is dropped in any case so the elevated process does
    // not ask again: {"/fix", "A b", "/elevate"} becomes "/fix" "A b", each in double quotes.
    std::wstring parameters;
    for (const std::wstring& argument : arguments_) {
      if (EqualsNoCase(argument, L"/elevate")) continue;
      parameters += (parameters.empty() ? L"\"" : L" \"") + argument + L"\"";
    }
    console_.Out(L"Asking for administrator rights: the run goes on in a separate process.\r\n");
    const int code = host_.RunElevated(parameters);
    if (code < 0) {
      console_.Error(L"OrvelMendkit: administrator rights were not granted. Nothing was changed.\r\n");
      return kExitNotElevated;
    }
    return code;
  }

  // Runs one repair with its confirmations answered yes; false when it
  // could not run (found stays as it is then, with why).
  bool Repair(TFixObject& issue, Detection& found) {
    const std::wstring title = TitleOf(issue);
    // Slow-speed and slow-boot repairs are refused up front when SweepsuiteFolder returns an empty
    // path, with the reason left in found.
    if ((issue.FixType == itSpeedSlow || issue.FixType == itBootSlow) && SweepsuiteFolder().empty()) {
      found = {DetectState::Unknown, L"The repair needs Orvel Sweepsuite, which is not installed."};
      if (!request_.json) console_.Out(issue.TranTitle + L": " + found.Evidence + L"\r\n");
      return false;
    }
    if (!request_.json) console_.Out(issue.TranTitle + L": " + title + L"\r\n");
    // Only the renew repair makes a restore point first; its messages are indented and suppressed
    // under /json.
    if (issue.FixType == itRenewPC) {
      ConsoleRestorePointUi ui([this](const std::wstring& text) {
        if (!request_.json) console_.Out(L"    " + text);
      });
      CreateRestorePointBeforeRepair(ui);
    }
    bool ended = false;
    // The callback is set before StartFix so that a finish reported at once is still caught, and
    // it ignores finishes for any other record.
    helper_->OnFixFinish = [&ended, &issue](TFixObject* sender) { ended = ended || sender == &issue; };
    if (!issue.StartFix()) {
      found = {DetectState::Unknown, L"The repair could not be started."};
      return false;
    }
    // Messages are pumped until the finish callback has fired for this record.
    PumpMessagesUntil([&ended] { return ended; });
    // Cleared because the callback captures ended and issue by reference, which end with this
    // call.
    helper_->OnFixFinish = nullptr;
    if (!request_.json) {
      if (issue.ChangedNothing)
        console_.Out(L"    " + Translate(L"Message", L"NothingChanged",
                                                     L"This repair found nothing to change on this version of Windows.") + L"\r\n");
      else if (issue.NeedReboot)
        console_.Out(L"    " + Translate(L"PCIssues", L"NeedReboot",
                                                     L"You may need to restart your PC after completing the repair.") + L"\r\n");
    }
    // True only when this record's finish was seen.
    return ended;
  }

  const CommandRequest& request_;
  const std::vector<std::wstring>& arguments_;
  const CommandLineHost& host_;
  ConsoleOutput console_;
  std::wstring folder_, journalFolder_;
  std::unique_ptr<IniText> catalogue_;
  std::unique_ptr<TFixHelper> helper_;
};

}  // namespace

CommandLineHost ProgramHost() {
  CommandLineHost host;
  host.ProgramFolder = ExecutableFolder();
  host.IsElevated = [] { return IsRunningAsAdmin(); };
  // The "runas" verb goes through the elevation prompt; a declined prompt makes ShellExecuteExW
  // fail and gives -1. SEE_MASK_NOCLOSEPROCESS returns the process handle to wait on,
  // SEE_MASK_NOASYNC makes the call finish its work before returning, and the elevated process
  // runs hidden.
  host.RunElevated = [](const std::wstring& parameters) {
    const std::wstring file = ExecutablePath();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC;
    info.lpVerb = L"runas";
    info.lpFile = file.c_str();
    info.lpParameters = parameters.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info) || !info.hProcess) return -1;
    UniqueHandle process(info.hProcess);
    WaitForSingleObject(process.Get(), INFINITE);
    // If the exit code cannot be read, the still-present code is reported.
    DWORD code = kExitStillPresent;
    GetExitCodeProcess(process.Get(), &code);
    return static_cast<int>(code);
  };
  return host;
}

int RunCommandLine(const std::vector<std::wstring>& arguments, const CommandLineHost& host) {
  // Parsing happens outside the try; any exception from the run itself is logged and reported as
  // the still-present code.
  const CommandRequest request = ParseCommandLine(arguments);
  try {
    return CommandLineRun(request, arguments, host).Run();
  } catch (...) {
    LogCaughtException(L"command-line run");
    return kExitStillPresent;
  }
}

}  // namespace omk
