/*
 * Draws a skinned button. PrepareStates cuts the ImgBtn strip into up to five state pictures and
 * resizes them once, plus twice-sized copies when a fitting twin exists. At each paint,
 * CurrentStatePicture picks the state from the mouse, enabled flag and tab selection. PaintContent
 * then draws that background, or a fading hover copy, and adds the glyph and the caption in that
 * state's font. PaintGlyph and PaintCaption read each other's last rectangle, so their order
 * depends on RightJustify. MouseEnter and MouseLeave drive the fade timer, and MouseDown deselects
 * sibling tabs.
 */
#include "controls/QuelButton.h"

#include "controls/Dpi.h"
#include "controls/DpiPicture.h"
#include "controls/WinControl.h"

namespace omk {

TQuelButton::TQuelButton(TWinControl* parent, std::wstring name, TComponent* owner)
    : TQuelUIGraphicControl(parent, std::move(name), owner) {
  Color = RGB(255, 0, 0);
}

TQuelButton::~TQuelButton() = default;

void TQuelButton::SetCaption(const std::wstring& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Repaint();
}

void TQuelButton::SetBtnStatus(TQuelUIBtnStatus status) {
  if (status == status_) return;
  status_ = status;
  Repaint();
}

std::array<TFont*, 6> TQuelButton::StateFonts() {
  return {&FontNormal, &FontOver, &FontDown, &FontDisable, &FontSelect, &FontFocus};
}

void TQuelButton::Loaded() {
  // Runs before the base class's Loaded, while Loading() still answers true.
  if (Loading()) PrepareStates();
  TQuelUIGraphicControl::Loaded();
}

void TQuelButton::PrepareStates() {
  for (Bitmap32& s : states_) s = Bitmap32();
  for (Bitmap32& s : states2x_) s = Bitmap32();
  if (ImgBtn.Empty() || BtnStateCount < 1) return;
  const auto& sp = BtnSplit;
  // Top/Bottom and Left/Right are compared as unsigned values. A nine-part split needs both pairs
  // ordered, and a three-part split needs only Left before Right. Otherwise the cut is kept as it
  // is and stretched at paint time.
  bool nine = unsigned(sp.Top) < unsigned(sp.Bottom) && unsigned(sp.Left) < unsigned(sp.Right);
  bool three = !nine && unsigned(sp.Left) < unsigned(sp.Right);
  auto resizeAt = [&](const Bitmap32& cut, int f) -> Bitmap32 {
    if (cut.Empty()) return {};
    // For the twin, f is 2, so the split and the target size are both doubled.
    TQuelUIPadding split{sp.Left * f, sp.Top * f, sp.Right * f, sp.Bottom * f};
    if (nine) {
      auto parts = SplitNine(cut, split, 255);
      return parts ? JoinNine(Width() * f, Height() * f, *parts) : Bitmap32();
    }
    if (three) return MakeThreePart(cut, split.Left, split.Right, 255, Width() * f);
    return cut;
  };
  auto resize = [&](const Bitmap32& cut) { return resizeAt(cut, 1); };
  const Bitmap32* first = nullptr;
  // A single picture fills only the over slot. The other slots stay empty, so CurrentStatePicture
  // gives no background in those states.
  if (BtnStateCount == 1) {
    states_[bsOver] = resize(ImgBtn);
    first = &states_[bsOver];
  } else {
    // At most five states are cut, however large BtnStateCount is.
    for (int i = 0; i < BtnStateCount && i < 5; ++i) states_[static_cast<size_t>(i)] = resize(CutState(ImgBtn, BtnStateCount, i));
    first = &states_[bsNormal];
  }
  if (first->Empty()) return;
  // With AutoSize, the button takes the first picture's size. Without it, a three-part strip still
  // sets the height.
  if (AutoSize) {
    if (Height() != first->Height()) SetSize(Width(), first->Height());
    if (Width() != first->Width()) SetSize(first->Width(), Height());
  } else if (three) {
    if (Height() != first->Height()) SetSize(Width(), first->Height());
  }
  // The sharp set, at the size the button has now, when the strip fits; a
  // skin strip brings its twin along.
  const Bitmap32& twin = ImgBtn2x.Empty() ? DpiPicture::FindTwin(ImgBtn) : ImgBtn2x;
  // The twin is used only when it is exactly twice the strip in both width and height.
  if (twin.Width() == ImgBtn.Width() * 2 && twin.Height() == ImgBtn.Height() * 2) {
    if (BtnStateCount == 1) {
      states2x_[bsOver] = resizeAt(twin, 2);
    } else {
      for (int i = 0; i < BtnStateCount && i < 5; ++i)
        states2x_[static_cast<size_t>(i)] = resizeAt(CutState(twin, BtnStateCount, i), 2);
    }
  }
}

const Bitmap32& TQuelButton::StatePicture2x(TQuelUIBtnStatus status) const {
  static const Bitmap32 none;
  // bsFocus is beyond the five slots, so it answers the empty picture.
  return status <= bsSelect ? states2x_[static_cast<size_t>(status)] : none;
}

const Bitmap32* TQuelButton::HiResCounterpart(const Bitmap32* picture) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (picture == &states_[i] && !states2x_[i].Empty()) return &states2x_[i];
  return picture;
}

const Bitmap32& TQuelButton::StatePicture(TQuelUIBtnStatus status) const {
  static const Bitmap32 none;
  return status <= bsSelect ? states_[static_cast<size_t>(status)] : none;
}

const Bitmap32* TQuelButton::CurrentStatePicture() {
  if (!Enabled()) {
    status_ = bsDisable;
  } else if (status_ != bsSelect) {
    status_ = Pressed() ? bsDown : Hovered() ? bsOver : bsNormal;
  }
  const Bitmap32* p = nullptr;
  switch (status_) {
    case bsNormal: case bsOver: case bsDown: case bsDisable:
      p = &states_[static_cast<size_t>(status_)];
      break;
    case bsSelect:
      // Selected falls back to the down picture when the strip has no select state.
      p = states_[bsSelect].Empty() ? &states_[bsDown] : &states_[bsSelect];
      break;
    case bsFocus:
      break;
  }
  return p && !p->Empty() ? p : nullptr;
}

const TFont& TQuelButton::StateFont() const {
  switch (status_) {
    case bsOver: return FontOver;
    case bsDown: return FontDown;
    case bsDisable: return FontDisable;
    case bsSelect: return FontSelect;
    case bsFocus: return FontFocus;
    default: return FontNormal;
  }
}

void TQuelButton::PaintContent(TCanvas32& buffer) {
  const Bitmap32* background = CurrentStatePicture();
  // Above 96 DPI the picture drawn at twice the size is scaled down, not the small one up.
  if (background && Dpi() > kBaseDpi) background = HiResCounterpart(background);
  Bitmap32 fadeAtDpi;
  if (!fade_.Empty()) {
    background = &fade_;
    // Above 96 DPI, the fade is rebuilt from the twice-sized over picture at the current level.
    if (Dpi() > kBaseDpi && !states2x_[bsOver].Empty()) {
      fadeAtDpi = states2x_[bsOver];
      FadePicture(fadeAtDpi, fadeLevel_);
      background = &fadeAtDpi;
    }
  }
  int w = buffer.Width(), h = buffer.Height();
  // Example at 144 DPI: a 100-pixel button's twin is 200 pixels wide and the buffer 150, so the
  // twin is averaged down.
  if (background && Dpi() > kBaseDpi && background->Width() > w && background->Height() >= h) {
    // The twin averaged down (150 %), not sampled.
    buffer.Pixels().Draw(ResampleArea(*background, w, h), 0, 0);
  } else if (background) {
    buffer.Pixels().DrawStretched(*background, {0, 0, w, h});
  }
  glyphDrawn_ = false;
  glyphRect_ = RECT{};
  // With RightJustify, the glyph sits left of the caption and so needs captionRect_ first.
  // Otherwise the caption follows glyphRect_.
  if (!RightJustify) {
    PaintGlyph(buffer);
    PaintCaption(buffer);
  } else {
    PaintCaption(buffer);
    PaintGlyph(buffer);
  }
  if (OnAfterDraw) OnAfterDraw(buffer);
}

// Glyph placement in pixels; the offsets and gaps of the design scale with the DPI.
void TQuelButton::PaintGlyph(TCanvas32& buffer) {
  const int L = 0, T = 0;
  const int bw = buffer.Width(), bh = buffer.Height();
  Bitmap32& px = buffer.Pixels();
  if (ImgBtnBackList) {
    // Back list index: normal 0, over 1, disabled 3, and down, select or focus 2.
    int index = status_ == bsNormal ? 0 : status_ == bsOver ? 1 : status_ == bsDisable ? 3 : 2;
    const DpiPicture& back = ImgBtnBackList->Sharp(index);
    if (!back.Empty()) back.DrawInto(px, {L, T, L + Scale(back.Width()), T + Scale(back.Height())}, Dpi());
  }
  if (Imagelist && Imgindex >= 0 && Imgindex < Imagelist->Count()) {
    int index = Imgindex;
    int left = L + Scale(GraphLeftFix) + Scale(2);
    if (JustUseImgList) {
      left = L + Scale(GraphLeftFix);
      // The image list then holds one picture per state after Imgindex. An index past the end
      // gives an empty picture, yet the rectangle is still recorded.
      index += status_ == bsOver ? 1 : status_ == bsDown ? 2 : status_ == bsDisable ? 3 : 0;
    }
    int gw = Scale(Imagelist->Width()), gh = Scale(Imagelist->Height());
    int top = (bh - gh) / 2 + T + Scale(GraphTopFix);
    const DpiPicture& glyph = Imagelist->Sharp(index);
    if (!glyph.Empty()) glyph.DrawInto(px, {left, top, left + gw, top + gh}, Dpi());
    glyphRect_ = RECT{left, top, left + gw, top + gh};
    glyphDrawn_ = true;
    // An image-list glyph replaces Graph.
    return;
  }
  if (Graph.Empty()) return;
  int gw = Scale(Graph.Width()), gh = Scale(Graph.Height());
  int left = 0, top = 0;
  bool down = status_ == bsDown;
  switch (Layout) {
    case wlGlphyLeft:
      // A pressed button moves the glyph down one pixel, here only when RightLimite is 0.
      top = (bh - gh) / 2 + T + Scale(GraphTopFix) + (Pressed() && RightLimite == 0 ? 1 : 0);
      left = RightJustify ? captionRect_.left - gw - Scale(2) : L + Scale(GraphLeftFix) + Scale(2);
      break;
    case wlGlphyTop:
      left = (bw - gw) / 2 + L + Scale(GraphLeftFix);
      top = T + Scale(GraphTopFix) + Scale(2) + (Pressed() ? 1 : 0);
      break;
    case wlGlphyRight: {
      int right = L + bw + Scale(GraphLeftFix) - Scale(2);
      left = right - gw;
      top = (bh - gh) / 2 + T + Scale(GraphTopFix) + (down ? 1 : 0);
      break;
    }
    case wlGlphyBottom: {
      left = (bw - gw) / 2 + L + Scale(GraphLeftFix);
      int bottom = T + bh + Scale(GraphTopFix) - Scale(2);
      top = bottom - gh + (down ? 1 : 0);
      break;
    }
  }
  DrawAtDpi(px, Graph, Graph2x, {left, top, left + gw, top + gh}, Dpi());
  glyphRect_ = RECT{left, top, left + gw, top + gh};
  glyphDrawn_ = true;
}

void TQuelButton::PaintCaption(TCanvas32& buffer) {
  if (caption_.empty()) {
    captionRect_ = RECT{};
    return;
  }
  const int L = 0, T = 0;
  const int bw = buffer.Width(), bh = buffer.Height();
  const TFont& font = StateFont();
  HFONT hfont = font.Handle(Dpi());
  SIZE size = buffer.TextExtent(caption_, hfont);
  int cw = size.cx, ch = size.cy;
  int left;
  if (RightJustify) {
    left = bw - cw - Scale(2);
  } else if (JustCaptionLeft || CenterJustify) {
    left = Scale(CaptionLeftFix);
  } else {
    int limit = RightLimite != 0 ? Scale(RightLimite) : bw;
    // Centres within RightLimite when it is set, else the full width. For example, bw 100 and cw
    // 40 give left 30, plus CaptionLeftFix.
    left = (limit - cw) / 2 + Scale(CaptionLeftFix);
  }
  // A left glyph pushes the caption to just past its right edge.
  if (Layout == wlGlphyLeft && !RightJustify && glyphDrawn_) left = glyphRect_.right - L + Scale(CaptionLeftFix) + Scale(2);
  bool truncated = false;
  // A caption that would start at or before the edge starts 6 pixels in and counts as truncated.
  if (left <= 0) {
    left = Scale(6);
    truncated = true;
  }
  // A centred caption spans up to the right margin, and DT_CENTER places it there.
  int right = CenterJustify ? bw - Scale(2) : left + cw;
  if (right > bw - Scale(2)) {
    right = bw - Scale(2);
    truncated = true;
  }
  int top = (bh - ch) / 2 + Scale(CaptionTopFix);
  int bottom = std::min(top + ch, bh - Scale(2));
  captionRect_ = RECT{left + L, top + T, right + L, bottom + T};
  UINT flags = DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS | (CenterJustify ? DT_CENTER : DT_LEFT);
  if (ShowAccelChar) flags |= DT_NOPREFIX;
  buffer.DrawText(caption_, captionRect_, hfont, font.Color, flags);
  truncated_ = truncated;
  UpdateTruncationHint(truncated, caption_);
}

void TQuelButton::MouseEnter() {
  TQuelUIGraphicControl::MouseEnter();
  if (FadeEffect && Enabled()) {
    if (!fadeTimer_) {
      fadeTimer_ = std::make_unique<TTimer>(nullptr, L"", static_cast<UINT>(FadeInterVal));
      fadeTimer_->OnTimer = [this] { FadeTick(); };
    }
    // Each hover restarts a fade-in from level 180: fifteen ticks go 185 to 255, and the sixteenth
    // reaches 260 and ends the fade.
    StartFade(+5);
  }
}

void TQuelButton::MouseLeave() {
  TQuelUIGraphicControl::MouseLeave();
  // A fade-in still running goes on to its end; no fade-out then.
  if (FadeEffect && Enabled() && fadeTimer_ && !fadeTimer_->Enabled()) StartFade(-5);
}

void TQuelButton::StartFade(int step) {
  fadeLevel_ = 180;
  fadeStep_ = step;
  fadeTimer_->SetInterval(static_cast<UINT>(FadeInterVal > 0 ? FadeInterVal : 1));
  fadeTimer_->SetEnabled(true);
  Repaint();
}

void TQuelButton::FadeTick() {
  if (!Enabled()) return;
  fadeLevel_ += fadeStep_;
  // Outside 150 to 255, the fade picture is dropped and the plain state picture shows again.
  if (fadeLevel_ < 150 || fadeLevel_ > 255) {
    fade_ = Bitmap32();
    if (fadeTimer_) fadeTimer_->SetEnabled(false);
  } else {
    fade_ = states_[bsOver];
    FadePicture(fade_, fadeLevel_);
  }
  Repaint();
}

void TQuelButton::MouseDown(TMouseButton button, int x, int y) {
  // Only a left click on an unselected, unpressed tab selects it. This runs before the base
  // handler records the press.
  if (button == TMouseButton::mbLeft && ButtonTab && status_ != bsSelect && !Pressed()) {
    if (OnSelect) OnSelect();
    status_ = bsSelect;
    if (Parent()) {
      for (TControl* c : Parent()->Children()) {
        auto* other = dynamic_cast<TQuelButton*>(c);
        // Deselects only sibling tab buttons of the same parent and GroupIndex.
        if (other && other != this && other->ButtonTab && other->GroupIndex == GroupIndex && other->status_ == bsSelect) {
          other->status_ = bsNormal;
          other->Repaint();
        }
      }
    }
  }
  TQuelUIGraphicControl::MouseDown(button, x, y);
  Repaint();
}

void TQuelButton::MouseUp(TMouseButton button, int x, int y) {
  TQuelUIGraphicControl::MouseUp(button, x, y);
  Repaint();
}

}  // namespace omk
