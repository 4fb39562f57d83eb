/*
 * Draws one line of text from runs that each carry their own font. AddRun copies a TFontInfo into
 * a TFont per run. BeginUpdate holds back repaints until EndUpdate repaints once. PaintContent
 * measures every run, aligns the whole line, then draws the runs left to right, recording their
 * rectangles and whether the line was cut off.
 */
#include "controls/QuelColorLabel.h"

#include <algorithm>
#include <vector>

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

void TQuelColorLabel::SetAlignment(TAlignment alignment) {
  if (alignment_ == alignment) return;
  alignment_ = alignment;
  if (!updating_) Repaint();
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
  std::vector<SIZE> sizes;
  int total = 0;
  // Every run is measured before any is drawn, so alignment can use the total width.
  for (const Run& run : runs_) {
    sizes.push_back(buffer.TextExtent(run.text, run.font.Handle(Dpi())));
    total += sizes.back().cx;
  }
  // The same two-pixel margins as a left-aligned line keep either side.
  int x = Scale(2);
  // Example: w 200, a margin of 2 and a total of 150 leave room 46. Centre starts at 2+23 = 25,
  // right alignment at 48. When room is zero or less, the line starts at the left.
  int room = w - 2 * Scale(2) - total;
  if (room > 0 && alignment_ == taCenter) x += room / 2;
  else if (room > 0 && alignment_ == taRightJustify) x += room;
  bool truncated = false;
  for (size_t i = 0; i < runs_.size() && !truncated; ++i) {
    const Run& run = runs_[i];
    HFONT font = run.font.Handle(Dpi());
    const SIZE& size = sizes[i];
    int right = x + size.cx;
    // The run crossing the right margin is clipped with an ellipsis, and the loop stops after it.
    if (right > w - Scale(2)) {
      right = w - Scale(2);
      truncated = true;
    } else if (i + 1 == runs_.size()) {
      right = std::min(right + Scale(4), w - Scale(2));  // slack for the last letter
    }
    int top = (h - size.cy) / 2;
    // Text taller than the control is pinned to the top.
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
