#pragma once
// The reply-check service "OrvelMendkitTip": once a minute it reads the
// questions of "Tip.ini" in the main program's data folder, asks the forum for
// their post counts, and when a question has new replies writes
// "TmpNewTips.txt", starts the notifier in the user's session and stops.
//
// Threads: the service thread runs the first check; the request runs on a
// worker; the reply and every later check run on the program's main thread.
#include <windows.h>

#include <functional>
#include <string>

#include "forum/UTipItem.h"
#include "forum/service/NewReplies.h"
#include "forum/service/ServiceApplication.h"

namespace omk {

class TOrvelMendkitTip {
 public:
  // Sends the topic-info request for the id list on a worker thread and calls
  // done with the reply text (empty after any failure) on the main thread.
  using CheckStarter = std::function<void(const std::wstring& topic_ids, std::function<void(const std::string&)> done)>;

  static ServiceDefinition Definition();

  // program_folder ends with "\"; it holds the notifier.
  TOrvelMendkitTip(std::wstring program_folder, CheckStarter start_check);
  ~TOrvelMendkitTip();

  // The service's execute handler (service thread).
  void ServiceExecute(ServiceControl& control);

  void RunCheck();
  void EvaluateReply(const std::string& reply);

  // Milliseconds between checks; 60000 unless the service was started with
  // the argument "/interval=N" (used by tests).
  DWORD PollInterval() const { return interval_ms_; }

 private:
  void EnablePollTimer();
  void StopService();
  void LaunchNotifier(int position);
  static void CALLBACK TimerProc(HWND, UINT, UINT_PTR id, DWORD);

  std::wstring program_folder_;
  CheckStarter start_check_;
  ServiceControl* control_ = nullptr;
  DWORD interval_ms_ = 60000;
  std::wstring data_folder_;
  TipList records_;
  UINT_PTR timer_id_ = 0;  // main thread only
  bool timer_enabled_ = false;
};

// "Data Path" of the main program, from the registry view this 32-bit program
// gets by default; empty when missing. Ends with "\" when not empty.
std::wstring ReadDataFolder();

}  // namespace omk
