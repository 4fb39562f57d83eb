#pragma once
// TFrmAsk: "Have your problems been solved?" after a repair or a restart,
// below what the check after the repair found.
#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelColorLabel.h"
#include "controls/QuelLabel.h"
#include "controls/QuelPanel.h"
#include "repair/IssueDetection.h"

namespace omk {

class TFrmOMKMain;
class TFixObject;

// The memory line: the runs before the amount, the amount, after it. The
// sentence comes from "FreeMemory"; one without "%s" gives way to the
// English sentence.
struct TMemoryRun {
  std::wstring text;
  bool amount = false;
};
std::vector<TMemoryRun> MemoryLineRuns(const std::wstring& sentence, const std::wstring& amount);

class TFrmAsk : public TForm {
 public:
  TFrmAsk(TFrmOMKMain& main, TWinControl* host);

  TQuelLabel lblcheck{this, L"lblcheck"};
  TQuelLabel lblhint{this, L"lblhint"};
  TQuelLabel lblverifyurl{this, L"lblverifyurl"};
  TQuelColorLabel lblmem{this, L"lblmem"};
  TQuelButton btnyes{this, L"btnyes"};
  TQuelButton btnno{this, L"btnno"};
  TQuelPanel pnlbottom{this, L"pnlbottom"};
  TQuelButton btnback{&pnlbottom, L"btnback"};

  // Handed over by the main window each time the page is shown; may be null.
  TFixObject* PageIssue = nullptr;

  void btnyesClick();
  void btnnoClick();
  void btnbackClick();
  void lblverifyurlClick();

 private:
  void PageShow();
  void ShowRecheck(const Detection& found);
  TFrmOMKMain& main_;
};

}  // namespace omk
