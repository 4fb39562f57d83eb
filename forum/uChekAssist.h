#pragma once
// The main program's one assistance message query per start: a GET of the
// assistance interface's message operation with the user's sign-in token, on
// a worker thread of its own. Without a token nothing is sent.
#include <string>

#include "platform/win/WorkerThread.h"

namespace omk {

// interfaceHost ends in "/": host + "interface.php?to=message&token=" + token.
std::wstring AssistMessageAddress(const std::wstring& interfaceHost, const std::wstring& token);

// Created by new, started with Start(); it frees itself after OnTerminate,
// which runs on the user-interface thread and may read Reply().
class TGetAssist : public WorkerThread {
 public:
  TGetAssist(std::wstring interfaceHost, std::wstring token);
  // The decoded reply: UTF-8, or the ANSI code page when that gives nothing
  // readable. Empty without a token or when the request failed.
  const std::wstring& Reply() const { return reply_; }

 protected:
  void Execute() override;

 private:
  std::wstring interfaceHost_;
  std::wstring token_;
  std::wstring reply_;
};

}  // namespace omk
