#pragma once
// TAdImage: the home page's advertisement area. It keeps the item shown last
// (its picture, link, title, hint, font, colours, layout and placement),
// draws picture and title after its own picture by the layout, shows the
// hover colour while the mouse is over it, and opens the item's link (a web
// address only) when clicked. Screen readers hear the title, or the hint.
#include <string>

#include "controls/Font.h"
#include "controls/QuelImage.h"
#include "online/AdDefinition.h"
#include "online/AdDrawing.h"

namespace omk {

class TAdImage : public TQuelImage {
 public:
  TAdImage(TWinControl* parent, std::wstring name);

  // Takes the item ready to show and repaints.
  void ShowItem(const TagOrvelAdInfo& item);
  // Opens the current link when it is a web address.
  void OpenLink();

  // What is shown (the fields of the last item).
  const Bitmap32& CurrentPicture() const { return current_; }
  bool HasCurrentPicture() const { return !current_.Empty(); }
  const std::wstring& Link() const { return link_; }
  const std::wstring& Title() const { return title_; }
  const std::wstring& Tips() const { return tips_; }
  int Layout() const { return layout_; }
  const AdPlacement& Placement() const { return place_; }
  const TFont& TitleFont() const { return font_; }
  COLORREF HoverColor() const { return hoverColor_; }
  // The drawing of the last paint.
  const AdDrawing& LastDrawing() const { return drawing_; }

  std::wstring AccessibleName() const override;
  DWORD AccessibleRole() const override;

 protected:
  void PaintContent(TCanvas32& buffer) override;
  void MouseEnter() override;
  void MouseLeave() override;

 private:
  Bitmap32 current_;
  std::wstring link_, title_, tips_;
  int layout_ = -1;
  int frame_ = 0;
  int interval_ = 0;
  TFont font_;
  COLORREF color_ = 0, hoverColor_ = 0;
  AdPlacement place_;
  AdDrawing drawing_;
};

}  // namespace omk
