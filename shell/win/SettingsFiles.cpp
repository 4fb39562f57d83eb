/*
 * Reads and writes the two settings files through ProfileIni, passing secrets through a
 * SecretCodec. LoadSettings reads Config.ini from the data folder and the token from assist.ini in
 * the program folder. SaveSettings writes each file through a ProfileIniSave that is committed
 * only after all its values are written, then runs the notification step.
 */
#include "shell/win/SettingsFiles.h"

#include "platform/win/ProfileIni.h"
#include "platform/win/ProfileIniSave.h"
#include "platform/win/Secrets.h"
#include "platform/DiagnosticLog.h"

namespace omk {
namespace {

const wchar_t kGeneral[] = L"General";
const wchar_t kAssist[] = L"Assist";
const wchar_t kChanges[] = L"Changes";

// Bounds a value to the range low..high: with 1..500, 0 gives 1 and 900 gives 500.
int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

}  // namespace

SecretCodec UserSecretCodec() {
  SecretCodec codec;
  codec.protect = [](const std::wstring& secret) {
    std::wstring stored;
    return ProtectSecret(secret, stored) ? stored : std::wstring();
  };
  codec.reveal = [](const std::wstring& stored) { return UnprotectSecret(stored); };
  return codec;
}

Settings LoadSettings(const std::wstring& data_folder, const std::wstring& program_folder,
                      const SecretCodec& secrets) {
  Settings s;
  ProfileIni config(data_folder + L"Config.ini");
  // The absence of the Lang key, not of the file, marks a first run.
  if (config.ValueExists(kGeneral, L"Lang")) {
    s.language_name = config.ReadString(kGeneral, L"Lang", L"");
  } else {
    s.first_run = true;
    s.language_name = L"English";
  }
  s.check_update = config.ReadBool(kGeneral, L"CheckUpdate", true);
  s.get_news = config.ReadBool(kGeneral, L"Getnews", true);
  s.msg_id = config.ReadInteger(kGeneral, L"Msgid", 0);
  // Secrets are stored protected for the current user; an older plain value is taken as it is.
  s.pass = secrets.reveal(config.ReadString(kGeneral, L"Pass", L""));
  s.user_name = config.ReadString(kGeneral, L"UserName", L"");
  s.user_email = config.ReadString(kGeneral, L"UserEmail", L"");
  // At least the newest run stays, and the folder stays bounded whatever the file says.
  s.journal_keep_runs = Clamp(config.ReadInteger(kChanges, L"KeepRuns", s.journal_keep_runs), 1, 500);
  s.journal_keep_days = Clamp(config.ReadInteger(kChanges, L"KeepDays", s.journal_keep_days), 0, 3650);

  ProfileIni assist(program_folder + L"assist.ini");
  s.user_token = secrets.reveal(assist.ReadString(kAssist, L"UserToken", L""));
  return s;
}

bool SaveSettings(const Settings& s, const std::wstring& data_folder, const std::wstring& program_folder,
                  const SecretCodec& secrets, const std::function<void()>& notification_step,
                  const std::function<void()>& after_each_step) {
  // Runs the test hook after each step and passes the step's result on, so the && chain stops at
  // the first failure.
  auto step = [&](bool done) {
    if (after_each_step) after_each_step();
    return done;
  };
  bool ok = true;
  {
    ProfileIniSave save(data_folder + L"Config.ini");
    ProfileIni& config = save.Ini();
    // The user's name may be in any script: keep the file in UTF-16.
    bool written = save.Started() && step(config.EnsureUnicodeFile());
    written = written && step(config.WriteString(kGeneral, L"Lang", s.language_name));
    written = written && step(config.WriteBool(kGeneral, L"CheckUpdate", s.check_update));
    written = written && step(config.WriteBool(kGeneral, L"Getnews", s.get_news));
    written = written && step(config.WriteInteger(kGeneral, L"Msgid", s.msg_id));
    // An empty password is stored as empty text without calling protect.
    const std::wstring pass = s.pass.empty() ? std::wstring() : secrets.protect(s.pass);
    written = written && step(config.WriteString(kGeneral, L"Pass", pass));
    written = written && step(config.WriteString(kGeneral, L"UserName", s.user_name));
    written = written && step(config.WriteString(kGeneral, L"UserEmail", s.user_email));
    // ok accumulates over both files; a failure in Config.ini does not stop the write of
    // assist.ini.
    ok &= written && step(save.Commit());
  }
  {
    ProfileIniSave save(program_folder + L"assist.ini");
    ok &= save.Started() && step(save.Ini().WriteBool(kAssist, L"reward", false)) && step(save.Commit());
  }

  // Runs even after a failed write. An exception from the step is logged and turns the result to
  // false instead of escaping.
  if (!s.user_token.empty() && notification_step) {
    try {
      notification_step();
    } catch (...) {
      LogCaughtException(L"notification service at exit");
      ok = false;
    }
  }
  return ok;
}

}  // namespace omk
