#pragma once
// The reply-check service "OrvelMendkitTip": once a minute it reads the
// questions of "Tip.ini" in the main program's data folder, asks the forum for
// their post counts, and when a question has new replies writes
// "TmpNewTips.txt", starts the notifier in the user's session and stops.
//
// Every check asks again an interval after it started, whatever becomes of
// it: a failed request, an empty or garbled reply, a reply that never comes,
// a fault while checking. Only new replies or a missing data folder stop the
// service.
//
// The data folder belongs to the user, and the service runs as LocalSystem:
// it reads "Tip.ini" and writes "TmpNewTips.txt" only while acting as the
// user at the console, and never when the folder or the file is a junction
// or link. With nobody at the console nothing is read or written; the
// replies wait for the next check with a user.
//
// Threads: every check, the timer and the reply run on the program's main
// thread; the request runs on a worker.
#include <windows.h>

#include <atomic>
#include <functional>
#include <string>

#include "forum/UTipItem.h"
#include "forum/service/ConsoleUser.h"
#include "forum/service/NewReplies.h"
#include "forum/service/ServiceApplication.h"

namespace omk {

class TOrvelMendkitTip {
 public:
  // Sends the topic-info request for the id list on a worker thread and calls
  // done with the reply text (empty after any failure) on the main thread.
  using CheckStarter = std::function<void(const std::wstring& topic_ids, std::function<void(const std::string&)> done)>;
  // The primary token of the user whose files the service touches; invalid
  // when nobody is logged on.
  using UserTokenSource = std::function<UniqueHandle()>;

  static ServiceDefinition Definition();

  // program_folder ends with "\"; it holds the notifier.
  TOrvelMendkitTip(std::wstring program_folder, CheckStarter start_check,
                   UserTokenSource user_token = ConsoleUserToken);
  ~TOrvelMendkitTip();

  // The service's execute handler (service thread).
  void ServiceExecute(ServiceControl& control);

  // One check: arms the timer for the next one and sends the request.
  void RunCheck();
  // The reply of check number `check`; a reply of a check given up is ignored.
  void EvaluateReply(unsigned check, const std::string& reply);

  // Milliseconds between checks; 60000 unless the service was started with
  // the argument "/interval=N" (used by tests).
  DWORD PollInterval() const { return interval_ms_; }

 private:
  void StartRequest();
  void EnablePollTimer();
  void StopService();
  void LaunchNotifier(int position);
  bool WritePendingReplies(const NewReplies& found);
  // Calls use with the path of the data folder's file while acting as the
  // console user, unless the file must not be touched now (nobody logged
  // on, or a link on the way; logged once). use's answer, or false.
  bool AsUserWith(const wchar_t* file, const std::function<bool(const std::wstring& path)>& use);
  // Why the data folder's file must not be touched; empty when it may.
  std::wstring RefusalToTouch(const wchar_t* file) const;
  void NoteRefusal(const std::wstring& why);
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);

  std::wstring program_folder_;
  CheckStarter start_check_;
  UserTokenSource user_token_;
  std::wstring last_refusal_;  // logged once until it changes
  ServiceControl* control_ = nullptr;
  std::atomic<bool> ended_{false};  // set when ServiceExecute returns
  DWORD interval_ms_ = 60000;
  std::wstring data_folder_;
  TipList records_;
  UINT_PTR timer_id_ = 0;     // main thread only
  unsigned check_number_ = 0;  // the check whose reply is awaited
  bool awaiting_reply_ = false;
  int ticks_awaited_ = 0;      // timer ticks since that check started
};

// "Data Path" of the main program, from the registry view this 32-bit program
// gets by default; empty when missing. Ends with "\" when not empty.
std::wstring ReadDataFolder();

}  // namespace omk
