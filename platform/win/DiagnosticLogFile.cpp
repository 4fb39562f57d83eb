/*
 * Add stamps each line, turns it into UTF-8 bytes and queues it under mutex_, starting the writing
 * thread on the first call. Run takes everything queued as one batch, writes it with the lock
 * released, then adds the batch's count to done_ and wakes Flush. Flush waits on written_ until
 * done_ reaches the queued_ count it saw on entry. WriteBatch opens the file anew for every batch,
 * so a file moved or deleted between batches is simply created again. The destructor detaches the
 * sink, sets stopping_ and joins, and Run drains the queue before it returns.
 */
#include "platform/win/DiagnosticLogFile.h"

#include <cwchar>

#include "platform/DiagnosticLog.h"
#include "platform/TextCodec.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

// The prefix is at most 37 characters even with a ten-digit thread id, so 48 wide characters
// always suffice.
std::wstring TimeStamp() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  wchar_t text[48];
  std::swprintf(text, 48, L"%04u-%02u-%02u %02u:%02u:%02u.%03u [%lu] ", t.wYear, t.wMonth, t.wDay, t.wHour,
                t.wMinute, t.wSecond, t.wMilliseconds, GetCurrentThreadId());
  return text;
}

// The log file opened for appending, or nothing when path is a link, a
// folder, or a file with more than one name.
UniqueHandle OpenPlainFile(const std::wstring& path) {
  // OPEN_ALWAYS creates a missing file; FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead
  // of its target, so the attribute test below sees it.
  UniqueHandle file(CreateFileW(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file) return UniqueHandle();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.Get(), &info) || info.nNumberOfLinks != 1 ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
    return UniqueHandle();
  return file;
}

// A failed size query counts as an empty file, and an empty file never rotates.
unsigned long long SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  return GetFileSizeEx(file, &size) ? static_cast<unsigned long long>(size.QuadPart) : 0;
}

}  // namespace

DiagnosticLogFile::DiagnosticLogFile(std::wstring path, size_t limitBytes)
    : path_(std::move(path)), limitBytes_(limitBytes) {}

DiagnosticLogFile::~DiagnosticLogFile() {
  // The sink is cleared first so that no new line arrives from LogDiagnostic while the thread is
  // being stopped.
  if (isSink_) SetDiagnosticSink(nullptr);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void DiagnosticLogFile::Add(const std::wstring& line) {
  std::string bytes = WideToUtf8(TimeStamp() + line) + "\r\n";
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(bytes));
    ++queued_;
    // The writing thread starts with the first line: most runs log nothing,
    // and the start of the program does not wait for a thread.
    if (!thread_.joinable() && !stopping_) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void DiagnosticLogFile::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  const unsigned long long target = queued_;
  written_.wait(lock, [&] { return done_ >= target; });
}

void DiagnosticLogFile::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // Returns only with an empty queue, so lines queued before stopping_ was set are still
    // written.
    if (queue_.empty() && stopping_) return;
    std::string batch;
    unsigned long long count = 0;
    while (!queue_.empty()) {
      batch += queue_.front();
      queue_.pop_front();
      ++count;
    }
    // The disk write runs unlocked, so callers of Add and Flush never wait for it.
    lock.unlock();
    try {
      WriteBatch(batch);
    } catch (...) {
      // Lines that cannot be written are lost; the program goes on.
    }
    lock.lock();
    // Counted even when the write failed or threw, so Flush cannot wait forever on lost lines.
    done_ += count;
    written_.notify_all();
  }
}

void DiagnosticLogFile::WriteBatch(const std::string& bytes) {
  UniqueHandle file = OpenPlainFile(path_);
  if (!file) return;
  // Only a non-empty file rotates: with a 512 KiB limit, 500 KiB on disk and a 20 KiB batch, the
  // file becomes NAME.old; a batch larger than the limit still goes whole into a fresh file.
  if (SizeOf(file.Get()) > 0 && SizeOf(file.Get()) + bytes.size() > limitBytes_) {
    // The handle is closed first because it shares no delete access, and the move would fail while
    // it is open.
    file.Reset();
    const std::wstring old = path_ + L".old";
    MoveFileExW(path_.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING);
    file = OpenPlainFile(path_);
    if (!file) return;
  }
  DWORD wrote = 0;
  WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &wrote, nullptr);
}

void DiagnosticLogFile::InstallAsSink() {
  SetDiagnosticSink([this](const std::wstring& line) { Add(line); });
  isSink_ = true;
}

std::unique_ptr<DiagnosticLogFile> StartDiagnosticLog(const std::wstring& path) {
  auto log = std::make_unique<DiagnosticLogFile>(path);
  log->InstallAsSink();
  return log;
}

}  // namespace omk
