#pragma once
// The file behind the diagnostic log (platform/DiagnosticLog.h): lines are
// queued by any thread and written by a thread of the file's own (started
// with the first line), so that no
// caller, least of all the user-interface thread, waits for the disk. Each
// line gets the local time and the thread's id; the file is UTF-8. When it
// would pass its size limit it becomes NAME.old (replacing an older one) and
// a new file starts, so the log never holds more than twice the limit.
//
// The file is opened without following links and only when it is a plain
// file with one name, so that a program running with more rights than the
// folder's owner cannot be made to write elsewhere through it.
#include <windows.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace omk {

class DiagnosticLogFile {
 public:
  explicit DiagnosticLogFile(std::wstring path, size_t limitBytes = 512 * 1024);
  // Writes what is queued, then stops the thread.
  ~DiagnosticLogFile();
  DiagnosticLogFile(const DiagnosticLogFile&) = delete;
  DiagnosticLogFile& operator=(const DiagnosticLogFile&) = delete;

  // Queues a line; the time and thread are those of this call.
  void Add(const std::wstring& line);
  // Returns when every line queued so far has been written (or given up).
  void Flush();
  const std::wstring& Path() const { return path_; }
  // Makes this file the log's sink until it ends.
  void InstallAsSink();

 private:
  void Run();
  void WriteBatch(const std::string& bytes);

  const std::wstring path_;
  const size_t limitBytes_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::deque<std::string> queue_;
  unsigned long long queued_ = 0, done_ = 0;
  bool stopping_ = false;
  bool isSink_ = false;
  std::thread thread_;
};

// Starts the program's log in file path and sends LogDiagnostic's lines
// there while the returned object lives (it is the sink until then).
std::unique_ptr<DiagnosticLogFile> StartDiagnosticLog(const std::wstring& path);

}  // namespace omk
