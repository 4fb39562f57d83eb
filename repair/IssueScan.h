#pragma once
// A scan of several issues in the background: the detectors run one after
// another on a worker thread, and their findings reach the user-interface
// thread (see UiThread) in one piece, in the order of the fix types asked
// for. Dropping the scan stops it: no finding is delivered afterwards, and
// the destructor waits a short while for the detector running then, so
// that no detector outlives the program's own objects.
#include <functional>
#include <memory>
#include <vector>

#include "repair/IssueDetection.h"
#include "repair/IssueType.h"

namespace omk {

struct IssueScanShared;

class IssueScan {
 public:
  using Findings = std::vector<Detection>;

  IssueScan() = default;
  ~IssueScan();
  IssueScan(const IssueScan&) = delete;
  IssueScan& operator=(const IssueScan&) = delete;

  // Starts detecting types; done runs on the user-interface thread with one
  // finding per type. False (and done never runs) when a scan of this
  // object runs already or the worker could not be started.
  bool Start(std::vector<TIssueType> types, std::function<void(const Findings&)> done);
  // True from Start until done has run.
  bool Running() const;

 private:
  void Stop();
  std::shared_ptr<IssueScanShared> shared_;
};

}  // namespace omk
