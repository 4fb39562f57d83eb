#pragma once
// The settings files of the main program: "Config.ini" in the data folder
// (section "General") and "assist.ini" in the program folder (section
// "Assist", shared with the assistance client). Read once when the main
// window is created, written once when it is destroyed.
#include <functional>
#include <string>

#include "shell/Settings.h"

namespace omk {

// How "Pass" and "UserToken" are kept in the files: protect gives the stored
// form of a secret; reveal gives the secret of a stored value (an old plain
// value as it is, a damaged protected one as empty text). The program passes
// the data protection for the current user (platform/win/Secrets), storing
// nothing when a secret cannot be protected.
struct SecretCodec {
  std::function<std::wstring(const std::wstring&)> protect;
  std::function<std::wstring(const std::wstring&)> reveal;
};

// The data protection for the current Windows user (platform/win/Secrets):
// a secret that cannot be protected is stored as empty text, never in the clear.
SecretCodec UserSecretCodec();

// Folders end in a backslash. A missing or unreadable file gives the defaults
// (and, for Config.ini, a first run).
Settings LoadSettings(const std::wstring& data_folder, const std::wstring& program_folder,
                      const SecretCodec& secrets);

// Writes Config.ini (every key but the token, in the order of the table) and
// "reward" = 0 into assist.ini; then, also when a write failed and only when a
// token is known, runs notification_step (the assistance link's exit step).
// Each file is written into a copy that then replaces it in one step, so an
// end of the program at any moment leaves each file old or new, never half
// written; a file whose copy could not be written stays as it was.
// after_each_step runs after every value written and every file replaced
// (the crash tests end the program there). Returns false when a file could
// not be written; nothing is reported.
bool SaveSettings(const Settings& settings, const std::wstring& data_folder, const std::wstring& program_folder,
                  const SecretCodec& secrets, const std::function<void()>& notification_step = nullptr,
                  const std::function<void()>& after_each_step = nullptr);

}  // namespace omk
