#include "repair/IssueScan.h"

#include <windows.h>

#include <atomic>

#include "platform/win/Handles.h"
#include "platform/win/WorkerThread.h"

namespace omk {

// What the scan object and its worker share; the last of them frees it.
struct IssueScanShared {
  std::atomic<bool> stopped{false};
  UniqueHandle finished{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  std::function<void(const IssueScan::Findings&)> done;  // user-interface thread only
};

namespace {

// How long dropping a running scan waits for its worker: a detector reads a
// few values or files, so this is only reached on a system that hangs.
constexpr DWORD kStopWaitMs = 5000;

class ScanThread : public WorkerThread {
 public:
  ScanThread(std::vector<TIssueType> types, std::shared_ptr<IssueScanShared> shared)
      : types_(std::move(types)), shared_(std::move(shared)) {
    // The end event runs on the user-interface thread: only there is done
    // read and cleared, so a scan dropped meanwhile is never reported.
    OnTerminate = [this] {
      if (shared_->stopped || !shared_->done) return;
      auto done = std::move(shared_->done);
      shared_->done = nullptr;  // cleared first: done may start the next scan
      done(found_);
    };
  }

 protected:
  void Execute() override {
    for (TIssueType type : types_) {
      if (shared_->stopped) break;
      found_.push_back(DetectIssue(type));
    }
    SetEvent(shared_->finished.Get());
  }

 private:
  std::vector<TIssueType> types_;
  std::shared_ptr<IssueScanShared> shared_;
  IssueScan::Findings found_;
};

}  // namespace

IssueScan::~IssueScan() { Stop(); }

bool IssueScan::Running() const { return shared_ && shared_->done != nullptr; }

bool IssueScan::Start(std::vector<TIssueType> types, std::function<void(const Findings&)> done) {
  if (Running()) return false;
  auto shared = std::make_shared<IssueScanShared>();
  if (!shared->finished) return false;
  shared->done = std::move(done);
  auto* thread = new ScanThread(std::move(types), shared);
  if (!thread->Start()) {
    delete thread;
    return false;
  }
  // A scan that ended already (its done has run) is simply replaced.
  shared_ = std::move(shared);
  return true;
}

void IssueScan::Stop() {
  if (!shared_) return;
  shared_->stopped = true;
  shared_->done = nullptr;
  WaitForSingleObject(shared_->finished.Get(), kStopWaitMs);
  shared_.reset();
}

}  // namespace omk
