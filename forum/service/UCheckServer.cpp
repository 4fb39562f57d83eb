#include "forum/service/UCheckServer.h"

#include "forum/service/LaunchInUserSession.h"
#include "forum/service/ServiceSwitches.h"
#include "forum/service/ServiceTipList.h"
#include "platform/win/FileSystem.h"
#include "platform/win/Handles.h"
#include "platform/win/ProfileIni.h"
#include "platform/win/TextFile.h"
#include "platform/win/WorkerThread.h"
#include "platform/DiagnosticLog.h"

namespace omk {
namespace {

TOrvelMendkitTip* g_service = nullptr;  // the one service of the program, for the timer

constexpr wchar_t kDataKey[] = L"SOFTWARE\\Orvelsoft\\OrvelMendkit";
constexpr wchar_t kNotifier[] = L"Tipflare.exe";
// A reply awaited this many intervals is given up and the topics asked again.
constexpr int kTicksToAwaitReply = 5;

DWORD IntervalFromArguments(const std::vector<std::wstring>& args, DWORD fallback) {
  const std::wstring prefix = L"/interval=";
  for (const auto& arg : args) {
    if (arg.size() > prefix.size() && _wcsnicmp(arg.c_str(), prefix.c_str(), prefix.size()) == 0) {
      long value = wcstol(arg.c_str() + prefix.size(), nullptr, 10);
      if (value > 0) return static_cast<DWORD>(value);
    }
  }
  return fallback;
}

// Writes text in the system's 8-bit code page, replacing the file as a whole
// in one step: the notifier never reads half of it.
bool WriteAnsiFile(const std::wstring& path, const std::wstring& text) {
  std::string bytes;
  if (!text.empty()) {
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    bytes.resize(n > 0 ? n : 0);
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
  }
  return SaveFileBytes(path, bytes);
}

}  // namespace

std::wstring ReadDataFolder() {
  UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDataKey, 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) return L"";
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key.Get(), L"Data Path", nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ) || size < sizeof(wchar_t)) {
    return L"";
  }
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  DWORD capacity = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key.Get(), L"Data Path", nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &capacity) !=
      ERROR_SUCCESS) {
    return L"";
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  if (!value.empty() && value.back() != L'\\') value += L'\\';
  return value;
}

ServiceDefinition TOrvelMendkitTip::Definition() {
  ServiceDefinition d;
  d.name = L"OrvelMendkitTip";
  d.display_name = L"Orvel Mendkit Tip";
  d.start_type = SERVICE_AUTO_START;
  d.dependencies = {L"RpcSs"};
  return d;
}

TOrvelMendkitTip::TOrvelMendkitTip(std::wstring program_folder, CheckStarter start_check,
                                   UserTokenSource user_token)
    : program_folder_(std::move(program_folder)),
      start_check_(std::move(start_check)),
      user_token_(std::move(user_token)) {
  g_service = this;
}

TOrvelMendkitTip::~TOrvelMendkitTip() {
  if (g_service == this) g_service = nullptr;
}

void TOrvelMendkitTip::ServiceExecute(ServiceControl& control) {
  control_ = &control;
  interval_ms_ = IntervalFromArguments(control.StartArguments(), interval_ms_);
  // The first check runs on the main thread like every later one.
  if (!UiThread::Post([this] { RunCheck(); })) RunCheck();
  // Stop requests are handled by the control handler; this loop only waits
  // for one, so a stop is honoured at once in every state.
  while (!control.WaitForStop(1000)) {
  }
  // control goes away with this call: later ticks and replies do nothing.
  ended_ = true;
}

void TOrvelMendkitTip::RunCheck() {
  if (ended_ || (control_ && control_->StopRequested())) return;
  // Armed first, so that nothing the check meets can end the checking.
  EnablePollTimer();
  if (awaiting_reply_ && ++ticks_awaited_ < kTicksToAwaitReply) return;
  try {
    StartRequest();
  } catch (...) {
    awaiting_reply_ = false;
    LogCaughtException(L"reply check");
  }
}

void TOrvelMendkitTip::StartRequest() {
  // A reply still awaited now belongs to a check given up.
  const unsigned check = ++check_number_;
  awaiting_reply_ = false;
  ticks_awaited_ = 0;
  data_folder_ = ReadDataFolder();
  if (data_folder_.empty()) {
    StopService();
    return;
  }
  const bool read = AsUserWith(L"Tip.ini", [this](const std::wstring& path) {
    records_ = ReadServiceTipList(ProfileIni(path));
    return true;
  });
  if (!read || records_.empty()) return;
  awaiting_reply_ = true;
  start_check_(TopicIdList(records_), [this, check](const std::string& reply) { EvaluateReply(check, reply); });
}

void TOrvelMendkitTip::EvaluateReply(unsigned check, const std::string& reply) {
  if (check != check_number_ || !awaiting_reply_) return;
  awaiting_reply_ = false;
  if (ended_ || (control_ && control_->StopRequested())) return;
  // A failed request or an empty reply finds nothing; the timer asks again.
  try {
    NewReplies found = FindNewReplies(records_, reply);
    if (!found.Found()) return;
    // Without the file the notifier would have nothing to show: the next
    // check tries again.
    if (!WritePendingReplies(found)) return;
    LaunchNotifier(found.last_position);
    StopService();
  } catch (...) {
    LogCaughtException(L"reply check's reply");
  }
}

bool TOrvelMendkitTip::WritePendingReplies(const NewReplies& found) {
  return AsUserWith(L"TmpNewTips.txt", [&found](const std::wstring& path) {
    if (WriteAnsiFile(path, NewRepliesFileText(found))) return true;
    LogDiagnostic(L"reply check", L"TmpNewTips.txt could not be written in the data folder");
    return false;
  });
}

bool TOrvelMendkitTip::AsUserWith(const wchar_t* file, const std::function<bool(const std::wstring& path)>& use) {
  UniqueHandle user = user_token_();
  ConsoleUserImpersonation as_user(user.Get());
  const std::wstring refusal = as_user.Active() ? RefusalToTouch(file) : L"nobody is logged on at the console";
  NoteRefusal(refusal);
  return refusal.empty() && use(data_folder_ + file);
}

std::wstring TOrvelMendkitTip::RefusalToTouch(const wchar_t* file) const {
  if (IsLink(data_folder_)) return L"the data folder is a junction or link";
  if (IsLink(data_folder_ + file)) return std::wstring(file) + L" is a link";
  return L"";
}

void TOrvelMendkitTip::NoteRefusal(const std::wstring& why) {
  if (why == last_refusal_) return;
  last_refusal_ = why;
  if (!why.empty()) LogDiagnostic(L"reply check", L"the data folder's files are left alone: " + why);
}

void TOrvelMendkitTip::LaunchNotifier(int position) {
  std::wstring path = program_folder_ + kNotifier;
  if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  // Quoted, so that a folder with blanks cannot start another program.
  LaunchInUserSession(L"\"" + path + L"\" -" + std::to_wstring(position), true, false);
}

void TOrvelMendkitTip::StopService() {
  if (control_) control_->RequestStop();
}

void TOrvelMendkitTip::EnablePollTimer() {
  if (timer_id_) KillTimer(nullptr, timer_id_);
  timer_id_ = SetTimer(nullptr, 0, interval_ms_, TimerProc);
  if (!timer_id_) LogDiagnostic(L"reply check", L"the timer for the next check could not be set");
}

void CALLBACK TOrvelMendkitTip::TimerProc(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  TOrvelMendkitTip* self = g_service;
  if (!self || self->timer_id_ != id) return;
  self->timer_id_ = 0;
  try {
    self->RunCheck();
  } catch (...) {
    LogCaughtException(L"reply check");
  }
}

}  // namespace omk
