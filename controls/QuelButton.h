#pragma once
// TQuelButton: the skinned button. Its background comes from a strip of
// state pictures (normal, over, down, disabled, select) that are cut and
// resized once, when the design is loaded; a glyph and a caption in the
// state's font are drawn over it. Tab buttons of one group select each other
// out; the hover picture can fade in and out.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "controls/GraphicControl.h"
#include "controls/PictureList.h"
#include "controls/SkinPicture.h"
#include "controls/Timer.h"

namespace omk {

enum TQuelUILayout { wlGlphyLeft, wlGlphyTop, wlGlphyRight, wlGlphyBottom };
enum TQuelUIBtnStatus { bsNormal, bsOver, bsDown, bsDisable, bsSelect, bsFocus };

class TQuelButton : public TQuelUIGraphicControl {
 public:
  TQuelButton(TWinControl* parent, std::wstring name, TComponent* owner = nullptr);
  ~TQuelButton() override;
  ComponentKind Kind() const override { return ComponentKind::Button; }

  // Design properties, read when the design is loaded or at each paint.
  Bitmap32 ImgBtn;
  // Optional: the same strip drawn at twice the size, used above 96 DPI so
  // that the button stays sharp; prepared like ImgBtn at twice the size.
  Bitmap32 ImgBtn2x;
  int BtnStateCount = 4;
  TQuelUIPadding BtnSplit;
  Bitmap32 Graph;
  Bitmap32 Graph2x;  // Graph at twice the size, for high DPI (found for skin pictures)
  TPictureListRef Imagelist;
  int Imgindex = -1;
  TPictureListRef ImgBtnBackList;
  TQuelUILayout Layout = wlGlphyLeft;
  int GraphLeftFix = 0, GraphTopFix = 0, CaptionLeftFix = 0, CaptionTopFix = 0;
  bool JustCaptionLeft = false;
  bool CenterJustify = false;
  bool RightJustify = false;
  bool JustUseImgList = false;
  int RightLimite = 0;
  bool ButtonTab = false;
  int GroupIndex = -1;
  TFont FontNormal, FontOver, FontDown, FontDisable, FontSelect, FontFocus;
  bool ShowAccelChar = true;
  bool FadeEffect = false;
  int FadeInterVal = 50;
  bool AutoSize = true;

  std::function<void()> OnSelect;
  std::function<void(TCanvas32&)> OnAfterDraw;

  std::wstring Caption() const override { return caption_; }
  void SetCaption(const std::wstring& caption) override;
  TQuelUIBtnStatus BtnStatus() const { return status_; }
  void SetBtnStatus(TQuelUIBtnStatus status);
  // The six state fonts, in the order normal, over, down, disable, select, focus.
  std::array<TFont*, 6> StateFonts();

  // Builds the state pictures from ImgBtn at the button's present size.
  void PrepareStates();
  // Updates BtnStatus from the mouse and answers the picture to paint (null: none).
  const Bitmap32* CurrentStatePicture();
  // The prepared picture of a state (empty when there is none).
  const Bitmap32& StatePicture(TQuelUIBtnStatus status) const;
  const Bitmap32& StatePicture2x(TQuelUIBtnStatus status) const;
  const Bitmap32& FadePictureNow() const { return fade_; }
  int FadeLevel() const { return fadeLevel_; }
  bool FadeRunning() const { return fadeTimer_ && fadeTimer_->Enabled(); }
  // One step of the fade timer.
  void FadeTick();
  // Where the caption and glyph were drawn at the last paint (pixels).
  RECT CaptionRect() const { return captionRect_; }
  RECT GlyphRect() const { return glyphRect_; }
  bool CaptionTruncated() const { return truncated_; }
  void Loaded() override;

 protected:
  void PaintContent(TCanvas32& buffer) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void MouseDown(TMouseButton button, int x, int y) override;
  void MouseUp(TMouseButton button, int x, int y) override;

 private:
  const TFont& StateFont() const;
  void PaintGlyph(TCanvas32& buffer);
  void PaintCaption(TCanvas32& buffer);
  void StartFade(int step);

  std::wstring caption_;
  TQuelUIBtnStatus status_ = bsNormal;
  // normal, over, down, disabled, select; and the same at twice the size
  std::array<Bitmap32, 5> states_;
  std::array<Bitmap32, 5> states2x_;
  const Bitmap32* HiResCounterpart(const Bitmap32* picture) const;
  Bitmap32 fade_;
  std::unique_ptr<TTimer> fadeTimer_;
  int fadeLevel_ = 0;
  int fadeStep_ = 0;
  RECT captionRect_{};
  RECT glyphRect_{};
  bool glyphDrawn_ = false;
  bool truncated_ = false;
};

}  // namespace omk
