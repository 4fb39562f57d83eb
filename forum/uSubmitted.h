#pragma once
// TFrmSubmitted: page 6 of the main window, shown after a question was
// posted: the topic's forum address, a way to keep it among the browser's
// favourites, and where to follow the replies.
#include <functional>
#include <string>

#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelImage.h"
#include "controls/QuelLabel.h"
#include "controls/QuelPanel.h"

namespace omk {

class TQuestionHost;

class TFrmSubmitted : public TForm {
 public:
  TFrmSubmitted(TQuestionHost& host, TWinControl* parentPanel, TComponent* owner);

  TQuelImage img1{this, L"img1"};
  TQuelLabel lblhint{this, L"lblhint"};
  TQuelLabel lblwait{this, L"lblwait"};
  TQuelLabel lblurltitle{this, L"lblurltitle"};
  TQuelLabel lblurl{this, L"lblurl"};
  TQuelButton btnfavorite{this, L"btnfavorite"};
  TQuelLabel lbltrack{this, L"lbltrack"};
  TQuelPanel pnlbottom{this, L"pnlbottom"};
  TQuelButton btnback{&pnlbottom, L"btnback"};

  void lblurlClick();
  void btnfavoriteClick();
  void btnbackClick();
  void Retranslate();

  // Seam for tests: what "Add your Topic to Favorite" hands the address to.
  std::function<bool(const std::wstring& address)> AddFavorite;

 private:
  void PageShow();
  TQuestionHost& host_;
};

}  // namespace omk
