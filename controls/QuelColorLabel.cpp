#include "controls/QuelColorLabel.h"

namespace omk {

TQuelColorLabel::TQuelColorLabel(TWinControl* parent, std::wstring name)
    : TQuelUIGraphicControl(parent, std::move(name)) {
  RepaintOnHover = false;
}

void TQuelColorLabel::AddRun(const std::wstring& text, const TFontInfo& info) {
  if (text.empty()) return;
  Run run{text, TFont()};
  run.font.Name = info.Name;
  run.font.Size = info.Size;
  run.font.Style = info.Style;
  run.font.Color = info.Color;
  runs_.push_back(std::move(run));
  if (!updating_) Repaint();
}

void TQuelColorLabel::ClearRuns() {
  runs_.clear();
  if (!updating_) Repaint();
}

void TQuelColorLabel::EndUpdate() {
  updating_ = false;
  Repaint();
}

std::wstring TQuelColorLabel::FullText() const {
  std::wstring all;
  for (const Run& r : runs_) all += r.text;
  return all;
}

void TQuelColorLabel::PaintContent(TCanvas32& buffer) {
  runRects_.clear();
  if (runs_.empty()) return;
  const int w = buffer.Width(), h = buffer.Height();
  int x = Scale(2);
  bool truncated = false;
  for (size_t i = 0; i < runs_.size() && !truncated; ++i) {
    const Run& run = runs_[i];
    HFONT font = run.font.Handle(Dpi());
    SIZE size = buffer.TextExtent(run.text, font);
    int right = x + size.cx + (i + 1 == runs_.size() ? Scale(4) : 0);
    if (right > w - Scale(2)) {
      right = w - Scale(2);
      truncated = true;
    }
    int top = (h - size.cy) / 2;
    if (top < 0) top = 0;
    int bottom = std::min<int>(top + size.cy, h);
    RECT r{x, top, right, bottom};
    buffer.DrawText(run.text, r, font, run.font.Color, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    runRects_.push_back(r);
    x = right;
  }
  truncated_ = truncated;
  UpdateTruncationHint(truncated, FullText());
}

}  // namespace omk
