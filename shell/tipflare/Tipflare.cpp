// Entry point of the notifier, started by the reply-check service in the
// user's session with "-N" (N: a question's position in "Tip.ini") after it
// wrote "TmpNewTips.txt". It finds the data folder through the registry
// record of the main program, reads both files and the user's language, and
// shows one notice; a notice already shown takes the new one instead. Bad
// input shows nothing and ends. It writes nothing.
#include <windows.h>

#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "platform/win/OwnProcess.h"
#include "shell/tipflare/MyQuestionsRequest.h"
#include "shell/tipflare/NoticeArguments.h"
#include "shell/tipflare/ReplyNotice.h"
#include "shell/tipflare/SingleNotice.h"
#include "shell/tipflare/uTipflare.h"
#include "shell/win/DataFolder.h"
#include "shell/win/Language.h"
#include "shell/win/SettingsFiles.h"

namespace {

// The user's language, else English, else the built-in English texts; never
// the main program's error box.
void UseLanguage(const std::wstring& program_folder, const std::wstring& name) {
  for (const std::wstring& candidate : {name, std::wstring(L"English")}) {
    const std::wstring file = program_folder + L"Languages\\" + candidate + L".ini";
    if (!candidate.empty() && omk::FileExistsEx(file)) {
      omk::SetActiveLanguageFile(file);
      return;
    }
  }
  omk::SetActiveLanguageFile(L"");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  omk::ComInit com;  // the shell opens the question's address
  const std::optional<long long> position = omk::NoticePosition(omk::CommandLineArguments());
  if (!position) return 0;
  const std::wstring data_folder = omk::RecordedDataFolder();
  const std::optional<omk::ReplyNotice> notice = omk::LoadReplyNotice(data_folder, *position);
  if (!notice) return 0;

  bool ask_main_window = false;
  {
    omk::SingleNotice single;
    if (!single.TakeOrHandOver(*position, 10000)) return 0;

    const std::wstring program_folder = omk::ExecutableFolder();
    const omk::Settings settings = omk::LoadSettings(data_folder, program_folder, omk::UserSecretCodec());
    UseLanguage(program_folder, settings.language_name);

    omk::TFrmTipflare window(program_folder, settings.user_token);
    window.OnPosition = [&](long long next) {
      const std::optional<omk::ReplyNotice> later = omk::LoadReplyNotice(data_folder, next);
      if (later) window.ShowNotice(*later);
      return later.has_value();
    };
    window.ShowNotice(*notice);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) omk::PumpMessage(m);
    ask_main_window = window.AskMainWindowLater();
  }
  // The notice has gone and a new start may show the next one meanwhile.
  if (ask_main_window) omk::AskShownMainWindowForMyQuestions(120000);
  return 0;
}
