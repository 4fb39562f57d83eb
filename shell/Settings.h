#pragma once
// The settings of the main program as the main window keeps them in memory
// between LoadSettings at its creation and SaveSettings at its destruction.
#include <string>

namespace omk {

struct Settings {
  std::wstring language_name = L"English";  // Config.ini "Lang"
  bool first_run = false;                   // "Lang" was missing
  bool check_update = true;                 // "CheckUpdate"
  bool get_news = true;                     // "Getnews"
  int msg_id = 0;                           // "Msgid"
  std::wstring pass;                        // "Pass", stored protected
  std::wstring user_name;                   // "UserName"
  std::wstring user_email;                  // "UserEmail"
  std::wstring user_token;                  // assist.ini "UserToken", stored protected; never written here
  // [Changes] "KeepRuns" and "KeepDays": how many recorded repair runs and
  // for how many days the change journal keeps them. Read only: the user
  // sets them in the file.
  int journal_keep_runs = 30;
  int journal_keep_days = 60;
};

}  // namespace omk
