#pragma once
// TQuelLabel: a lightweight skinned label with fonts for hover, press and
// the disabled state, an optional glyph and glow, an ellipsis for text that
// does not fit and the full text as its hint then.
#include <optional>
#include <string>

#include "controls/Alignment.h"
#include "controls/DpiPicture.h"
#include "controls/GraphicControl.h"

namespace omk {

class TQuelLabel : public TQuelUIGraphicControl {
 public:
  TQuelLabel(TWinControl* parent, std::wstring name);
  ComponentKind Kind() const override { return ComponentKind::Label; }

  std::wstring Caption() const override { return caption_; }
  void SetCaption(const std::wstring& caption) override;
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  bool WordBreak() const { return wordBreak_; }
  void SetWordBreak(bool wordBreak);
  const Bitmap32& Graph() const { return graph_.Base(); }
  // twice: the glyph at twice the size for high DPI (found for skin pictures).
  void SetGraph(const Bitmap32& graph);
  void SetGraph(const Bitmap32& graph, const Bitmap32& twice);
  std::optional<COLORREF> BlurColor() const { return blurColor_; }
  void SetBlurColor(std::optional<COLORREF> color);
  int BlurRadius = 2;  // stored without a repaint
  const TFont& FontOver() const { return fontOver_; }
  void SetFontOver(const TFont& font);
  const TFont& FontDown() const { return fontDown_; }
  void SetFontDown(const TFont& font);
  const TFont& FontDisable() const { return fontDisable_; }
  void SetFontDisable(const TFont& font);
  bool SupportMouseOverDown() const { return supportMouseOverDown_; }
  void SetSupportMouseOverDown(bool support);
  bool ShowAccelChar = true;
  // The control this label names (screen readers call that control by the
  // label's caption); null for none.
  TControl* FocusControl = nullptr;
  TControl* LabelFor() const override { return FocusControl; }

  // The font the label paints with now.
  const TFont& StateFont() const;
  RECT TextRect() const { return textRect_; }
  bool Truncated() const { return truncated_; }

 protected:
  void PaintContent(TCanvas32& buffer) override;
  void MouseDown(TMouseButton button, int x, int y) override;
  void MouseUp(TMouseButton button, int x, int y) override;

 private:
  void Change() { Repaint(); }
  std::wstring caption_;
  TAlignment alignment_ = taLeftJustify;
  bool wordBreak_ = false;
  DpiPicture graph_;
  std::optional<COLORREF> blurColor_;
  TFont fontOver_, fontDown_, fontDisable_;
  bool supportMouseOverDown_ = true;
  RECT textRect_{};
  bool truncated_ = false;
};

// Draws text with a soft glow of colour behind it into buffer at rect.
void DrawGlowText(TCanvas32& buffer, const std::wstring& text, RECT rect, HFONT font, COLORREF textColor,
                  COLORREF glowColor, int radius, UINT flags);

}  // namespace omk
