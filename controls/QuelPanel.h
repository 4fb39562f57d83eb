#pragma once
// TQuelPanel: a windowed panel that hosts controls and pages, filled with
// its colour and an optional background picture stretched over it.
#include "controls/DpiPicture.h"
#include "controls/WinControl.h"

namespace omk {

class TQuelPanel : public TWinControl {
 public:
  TQuelPanel(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::Panel; }
  // Stretched over the whole panel when not empty; above 96 DPI from its
  // twin (assigning a skin picture brings its twin along).
  DpiPicture Picture;

 protected:
  void PaintBackground(TCanvas32& canvas) override;
};

}  // namespace omk
