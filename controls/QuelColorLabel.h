#pragma once
// TQuelColorLabel: one line made of runs of text, each in its own font.
#include <string>
#include <vector>

#include "controls/Alignment.h"
#include "controls/GraphicControl.h"

namespace omk {

struct TFontInfo {
  COLORREF Color = RGB(0, 0, 0);
  std::wstring Name = L"Tahoma";
  int Size = 8;        // points
  unsigned Style = 0;  // FontStyle bits
};

class TQuelColorLabel : public TQuelUIGraphicControl {
 public:
  TQuelColorLabel(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::ColorLabel; }

  // Appends a run (nothing for empty text) and repaints unless updating.
  void AddRun(const std::wstring& text, const TFontInfo& font);
  void ClearRuns();
  std::wstring FullText() const;
  std::wstring Caption() const override { return FullText(); }
  int RunCount() const { return static_cast<int>(runs_.size()); }
  void BeginUpdate() { updating_ = true; }
  void EndUpdate();
  // Where each run was drawn at the last paint (pixels; runs after a cut-off one are not drawn).
  const std::vector<RECT>& RunRects() const { return runRects_; }
  bool Truncated() const { return truncated_; }
  // Places the runs together by their total width; a line too wide starts at the left.
  void SetAlignment(TAlignment alignment);
  TAlignment Alignment() const { return alignment_; }

 protected:
  void PaintContent(TCanvas32& buffer) override;

 private:
  struct Run {
    std::wstring text;
    TFont font;
  };
  std::vector<Run> runs_;
  std::vector<RECT> runRects_;
  bool updating_ = false;
  bool truncated_ = false;
  TAlignment alignment_ = taLeftJustify;
};

}  // namespace omk
