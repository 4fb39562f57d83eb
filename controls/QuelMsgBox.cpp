/*
 * Builds and runs the skinned message box. Show fills a local MsgBoxForm, sizes it from the
 * measured text, lays out its labels and buttons, ties clicks and keys to ModalResult, and then
 * blocks in ShowModal until an answer is set. A file-level flag lets only one box run at a time,
 * and a guard object clears it on every exit from Show. MsgBoxForm paints the frame and icon
 * itself and reports every point off its three buttons as caption, so the box can be dragged.
 */
#include "controls/QuelMsgBox.h"

#include <algorithm>

#include "controls/DpiPicture.h"
#include "controls/Form.h"
#include "controls/QuelButton.h"
#include "controls/QuelLabel.h"
#include "controls/Skin.h"

namespace omk {

namespace {

// Set for the whole of Show; IsShowing reads it, and a nested Show returns mrNone at once.
bool g_showing = false;

constexpr int kCaptionHeight = 30;

// The box's window: frame picture as background, dragged by any place
// that is not a button.
class MsgBoxForm : public TForm {
 public:
  MsgBoxForm() : TForm(L"msgdlg") { Color = RGB(255, 255, 255); }

  TQuelLabel lbltitle{this, L"lbltitle"};
  TQuelButton btnclose{this, L"btnclose"};
  TQuelLabel lbltext{this, L"lbltext"};
  TQuelButton btnyes{this, L"btnyes"};
  TQuelButton btnno{this, L"btnno"};
  DpiPicture icon;
  RECT iconRect{};
  bool yesNo = true;

 protected:
  // The canvas is cleared to Color first so any transparent part of the frame picture shows the
  // form colour; the icon is drawn last, over the frame, at iconRect, which Show has already
  // scaled to pixels.
  void PaintBackground(TCanvas32& canvas) override {
    Bitmap32& px = canvas.Pixels();
    px.Clear(ArgbOfColor(Color));
    // Joined at 96 DPI, or from the twin above it and averaged down to the form's scale.
    Bitmap32 whole = NineAtDpi(LoadSkin(L"FRAME_DIALOG"), LoadSkin2x(L"FRAME_DIALOG"), {6, 32, 34, 34}, canvas.Width(),
                               canvas.Height(), Dpi());
    if (!whole.Empty()) px.Draw(whole, 0, 0);
    if (!icon.Empty()) icon.DrawInto(px, PixelRect{iconRect.left, iconRect.top, iconRect.right, iconRect.bottom}, Dpi());
  }

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_NCHITTEST) {
      // The hit-test point is in screen coordinates; the signed shorts keep negative positions on
      // monitors left of or above the primary one.
      POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ScreenToClient(Handle(), &pt);
      TQuelUIGraphicControl* c = GraphicControlAt(pt, true);
      bool onButton = c == &btnyes || c == &btnno || c == &btnclose;
      // While a control holds the mouse capture the point stays client, so a press that began on a
      // control is not turned into a window move.
      return onButton || CaptureControl() ? HTCLIENT : HTCAPTION;
    }
    return TForm::HandleMessage(msg, wParam, lParam);
  }
};

// Every state font gets the same face and text colour; the disabled colour is set after the loop
// so it overrides that copy.
void SkinButton(TQuelButton& b, const wchar_t* skin, const TFont& font, COLORREF textColor) {
  b.ImgBtn = LoadSkin(skin);
  b.ImgBtn2x = LoadSkin2x(skin);
  b.BtnSplit = {8, 0, 32, 0};
  b.AutoSize = true;
  b.SetTransparent(true);
  for (TFont* f : b.StateFonts()) {
    *f = font;
    f->Color = textColor;
  }
  b.FontDisable.Color = RGB(150, 154, 160);
}

}  // namespace

TQuelMsgBox::TQuelMsgBox(TComponent* owner, std::wstring name) : TComponent(owner, std::move(name)) {
  TitleFont.Color = RGB(255, 255, 255);
  TitleFont.Style = fsBold;
  TextFont.Color = RGB(51, 51, 51);
  TextFont.Size = 9;
  ButtonFont.Size = 9;
}

bool TQuelMsgBox::IsShowing() { return g_showing; }

int TQuelMsgBox::Show(const std::wstring& text, const std::wstring& caption, int buttons, int icon, HWND owner) {
  if (g_showing) return mrNone;
  g_showing = true;
  // The guard's destructor clears the flag whichever way Show leaves, including an exception
  // thrown from ShowModal.
  struct Reset {
    ~Reset() { g_showing = false; }
  } reset;

  MsgBoxForm form;
  form.yesNo = buttons == mbYesNo;
  form.SetCaption(caption);
  // Out-of-range icons are clamped, so -1 gives the warning picture and 9 the question picture.
  int kind = std::clamp(icon, 0, 3);
  form.icon = DpiPicture(CutState(LoadSkin(L"MSGBOX_ICONS"), 4, kind), CutState(LoadSkin2x(L"MSGBOX_ICONS"), 4, kind));

  // The text decides the box's size: wrapped at 320 units at most.
  TCanvas32 measure;
  // Measured with the 96-DPI font handle, so calc and every size below are in 96-DPI units.
  HFONT textFont = TextFont.Handle(96);
  RECT calc{0, 0, 320, 0};
  {
    measure.SetSize(1, 1);
    SelectedObject selected(measure.Dc(), textFont);
    std::wstring copy = text;
    DrawTextW(measure.Dc(), copy.data(), static_cast<int>(copy.size()), &calc,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
  }
  // Example: a text measured 250 by 40 gives width 20+32+14+250+24 = 340, bodyTop 50, buttonTop
  // 110 and height 158; a shorter text still gets at least 180 by 32.
  int textW = std::max<int>(calc.right, 180), textH = std::max<int>(calc.bottom, 32);
  int width = 20 + 32 + 14 + textW + 24;
  int bodyTop = kCaptionHeight + 20;
  int buttonTop = bodyTop + textH + 20;
  int height = buttonTop + 34 + 14;
  form.SetClientSize(width, height);

  form.lbltitle.SetBounds(10, 0, width - 50, kCaptionHeight);
  form.lbltitle.SetTransparent(true);
  form.lbltitle.Font = TitleFont;
  form.lbltitle.SetCaption(caption);
  form.lbltitle.SetSupportMouseOverDown(false);

  form.btnclose.ImgBtn = LoadSkin(L"CAPTION_CLOSE");
  form.btnclose.ImgBtn2x = LoadSkin2x(L"CAPTION_CLOSE");
  form.btnclose.SetTransparent(true);
  form.btnclose.SetPos(width - 31, 1);
  form.btnclose.SetHint(CloseHint);
  form.btnclose.SetShowHint(true);

  // The icon rectangle is kept in pixels because PaintBackground draws it straight into the
  // canvas, unlike the control bounds, which use the measured 96-DPI units.
  form.iconRect = RECT{form.Scale(20), form.Scale(bodyTop), form.Scale(52), form.Scale(bodyTop + 32)};
  form.lbltext.SetBounds(66, bodyTop, textW + 4, textH);
  form.lbltext.SetTransparent(true);
  form.lbltext.Font = TextFont;
  form.lbltext.SetWordBreak(true);
  form.lbltext.SetSupportMouseOverDown(false);
  form.lbltext.SetCaption(text);

  const int bw = 86, gap = 4;
  SkinButton(form.btnyes, L"BUTTON_PRIMARY", ButtonFont, RGB(255, 255, 255));
  SkinButton(form.btnno, L"BUTTON_SECONDARY", ButtonFont, RGB(51, 51, 51));
  if (form.yesNo) {
    // With width 340 the pair spans 2*86+4 = 176, so Yes starts at 82 and No at 172.
    int left = (width - (2 * bw + gap)) / 2;
    form.btnyes.SetBounds(left, buttonTop, bw, 34);
    form.btnno.SetBounds(left + bw + gap, buttonTop, bw, 34);
    form.btnyes.SetCaption(ButtonYes);
    form.btnno.SetCaption(ButtonNo);
  } else {
    form.btnyes.SetBounds((width - bw) / 2, buttonTop, bw, 34);
    form.btnyes.SetCaption(ButtonOK);
    form.btnno.SetVisible(false);
  }
  // Yes has the focus when a Yes-and-No box opens; the arrow keys and Tab
  // move it between Yes and No, and the focus mark shows from the start.
  // In an OK box Enter answers 7, not OK: OK does not take the focus.
  form.btnclose.SetTabStop(false);
  form.btnyes.SetTabStop(form.yesNo);
  form.ActiveControl = form.yesNo ? &form.btnyes : nullptr;

  // The value the first button returns: Yes in a Yes-and-No box, OK otherwise.
  const int yes = form.yesNo ? mrYes : mrOk;
  form.btnyes.OnClick = [&form, yes] { form.ModalResult = yes; };
  form.btnno.OnClick = [&form] { form.ModalResult = mrNo; };
  form.btnclose.OnClick = [&form] { form.ModalResult = form.yesNo ? mrNo : mrOk; };
  // Whenever the form asks whether it may close, ModalResult is set to the close button's answer
  // and closing is allowed.
  form.OnCloseQuery = [&form] {
    form.ModalResult = form.yesNo ? mrNo : mrOk;
    return true;
  };
  // Every key is marked handled unless the default case clears it, so only Escape, Enter and the
  // four arrows are consumed here.
  form.OnKeyDown = [&form, yes](WPARAM key, bool& handled) {
    handled = true;
    switch (key) {
      case VK_ESCAPE:
        form.ModalResult = mrOk;
        break;
      case VK_RETURN:
        // Yes or No, when focused, took it already.
        form.ModalResult = form.yesNo ? yes : mrNo;
        break;
      case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN:
        if (form.yesNo) (form.btnyes.Focused() ? static_cast<TControl&>(form.btnno) : form.btnyes).SetFocus();
        break;
      default:
        handled = false;
    }
  };
  form.Loaded();
  form.CenterOn(nullptr);
  // Placement comes after Loaded; with an owner the box is moved again to the middle of the work
  // area of the owner's nearest monitor, keeping its size and without activating it.
  if (owner) {
    // The work area of the owner's screen.
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    RECT w{};
    if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &mi) && GetWindowRect(form.Handle(), &w)) {
      int x = mi.rcWork.left + ((mi.rcWork.right - mi.rcWork.left) - (w.right - w.left)) / 2;
      int y = mi.rcWork.top + ((mi.rcWork.bottom - mi.rcWork.top) - (w.bottom - w.top)) / 2;
      SetWindowPos(form.Handle(), HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  form.ShowFocusCues();
  // OnShow is set last, so focus is placed and OnShown runs once the box is on screen inside
  // ShowModal; the lambdas capture the local form, which lives until ShowModal returns.
  form.OnShow = [this, &form] {
    form.FocusFirstControl();
    if (OnShown) OnShown(form);
  };
  return form.ShowModal(owner);
}

}  // namespace omk
