#pragma once
// TQuelImage: a lightweight picture, stretched to the control or drawn at
// its own size, optionally centred; clickable, with hint and cursor.
#include "controls/GraphicControl.h"

namespace omk {

class TQuelImage : public TQuelUIGraphicControl {
 public:
  TQuelImage(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::Image; }

  const Bitmap32& Picture() const { return picture_; }
  void SetPicture(const Bitmap32& picture);
  bool Stretch = false;
  bool Center = false;

 protected:
  void PaintContent(TCanvas32& buffer) override;

 private:
  Bitmap32 picture_;
};

}  // namespace omk
