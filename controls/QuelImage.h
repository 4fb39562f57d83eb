#pragma once
// TQuelImage: a lightweight picture, stretched to the control or drawn at
// its own size, optionally centred; clickable, with hint and cursor.
#include "controls/DpiPicture.h"
#include "controls/GraphicControl.h"

namespace omk {

class TQuelImage : public TQuelUIGraphicControl {
 public:
  TQuelImage(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::Image; }

  const Bitmap32& Picture() const { return picture_.Base(); }
  // twice: the picture at twice the size for high DPI (found for skin pictures).
  void SetPicture(const Bitmap32& picture);
  void SetPicture(const Bitmap32& picture, const Bitmap32& twice);
  bool Stretch = false;
  bool Center = false;

 protected:
  void PaintContent(TCanvas32& buffer) override;

 private:
  DpiPicture picture_;
};

}  // namespace omk
