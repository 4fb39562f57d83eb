/*
 * Creates the panel as a child window that lets Tab move into its controls, and paints its base
 * background with Picture stretched over the whole client area.
 */
#include "controls/QuelPanel.h"

namespace omk {

TQuelPanel::TQuelPanel(TWinControl* parent, std::wstring name) : TWinControl(parent, std::move(name)) {
  CreateWindowed(WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
}

void TQuelPanel::PaintBackground(TCanvas32& canvas) {
  TWinControl::PaintBackground(canvas);
  if (!Picture.Empty()) Picture.DrawInto(canvas.Pixels(), {0, 0, canvas.Width(), canvas.Height()}, Dpi());
}

}  // namespace omk
