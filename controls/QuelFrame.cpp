/*
 * Draws the skinned frame of a borderless form and turns it into the window's own caption bar. The
 * constructor loads the four caption buttons from the skin and wires their clicks to the root
 * window. Arrange must run whenever the size or the maximized state changes: it swaps the
 * maximize/restore picture and hint, lays the visible buttons out from the right edge and sets or
 * removes the rounded window region. HitTest uses EdgeAt, so that resize edges win over the
 * caption, which the system then treats as the title bar for dragging.
 */
#include "controls/QuelFrame.h"

#include "controls/Dpi.h"
#include "controls/DpiPicture.h"
#include "controls/Form.h"
#include "controls/Skin.h"

namespace omk {

TQuelFrame::TQuelFrame(TWinControl* parent, std::wstring name)
    : TQuelUIGraphicControl(parent, std::move(name)),
      // The caption buttons belong to the frame, not to the form's list.
      btnmenu(parent, L"btnmenu", this),
      btnmin(parent, L"btnmin", this),
      btnmax(parent, L"btnmax", this),
      btnclose(parent, L"btnclose", this) {
  // Fills the parent, so the frame's size follows the form and BoundsChanged keeps the buttons at
  // its right edge.
  SetAlign(TAlign::alClient);
  Color = RGB(255, 255, 255);
  CaptionFont.Color = RGB(255, 255, 255);
  CaptionFont.Size = 9;
  CaptionFont.Style = fsBold;
  RepaintOnHover = false;
  const wchar_t* skins[] = {L"CAPTION_MENU", L"CAPTION_MINIMIZE", L"CAPTION_MAXIMIZE", L"CAPTION_CLOSE"};
  TQuelButton* buttons[] = {&btnmenu, &btnmin, &btnmax, &btnclose};
  for (int i = 0; i < 4; ++i) {
    buttons[i]->ImgBtn = LoadSkin(skins[i]);
    buttons[i]->ImgBtn2x = LoadSkin2x(skins[i]);
    buttons[i]->SetTransparent(true);
    buttons[i]->SetShowHint(true);
  }
  // OnCloseClick, when set, replaces closing entirely; otherwise the form that contains the frame
  // is closed.
  btnclose.OnClick = [this] {
    if (OnCloseClick) OnCloseClick();
    else if (TForm* form = ParentForm()) form->Close();
  };
  btnmin.OnClick = [this] {
    // Minimizes the top-level window even when the frame sits on a nested control.
    if (Parent() && Parent()->Handle()) ShowWindow(GetAncestor(Parent()->Handle(), GA_ROOT), SW_MINIMIZE);
  };
  btnmax.OnClick = [this] {
    if (!Parent() || !Parent()->Handle()) return;
    HWND root = GetAncestor(Parent()->Handle(), GA_ROOT);
    bool zoomed = IsZoomed(root) != FALSE;
    ShowWindow(root, zoomed ? SW_RESTORE : SW_MAXIMIZE);
    // Arrange runs after the toggle so that the button shows the restore or maximize picture and
    // hint for the new state, and the rounded region is dropped or restored.
    Arrange();
  };
  btnmenu.OnClick = [this] {
    if (OnMenuClick) OnMenuClick();
  };
}

void TQuelFrame::SetCaption(const std::wstring& caption) {
  // An unchanged caption returns early, with no repaint.
  if (caption == caption_) return;
  caption_ = caption;
  // The window whose caption bar this is carries the same text.
  if (TForm* form = ParentForm(); form && Parent() == form && !form->Parent()) form->SetCaption(caption);
  Repaint();
}

void TQuelFrame::Loaded() {
  TQuelUIGraphicControl::Loaded();
  // The buttons are not in the form's component list, so their Loaded must be called here.
  for (TQuelButton* b : {&btnmenu, &btnmin, &btnmax, &btnclose}) b->Loaded();
  // Resizable is read only here, which is why it has to be set before Loaded.
  if (TForm* form = ParentForm(); form && Resizable && Parent() == form) form->SetSizable(true);
  Arrange();
}

void TQuelFrame::BoundsChanged() { Arrange(); }

void TQuelFrame::Arrange() {
  if (!Parent()) return;
  HWND root = Parent()->Handle() ? GetAncestor(Parent()->Handle(), GA_ROOT) : nullptr;
  bool zoomed = root && IsZoomed(root);
  btnmax.ImgBtn = LoadSkin(zoomed ? L"CAPTION_RESTORE" : L"CAPTION_MAXIMIZE");
  btnmax.ImgBtn2x = LoadSkin2x(zoomed ? L"CAPTION_RESTORE" : L"CAPTION_MAXIMIZE");
  btnmax.PrepareStates();
  btnmenu.SetHint(HintMenu);
  btnmin.SetHint(HintMinimize);
  btnmax.SetHint(zoomed ? HintRestore : HintMaximize);
  btnclose.SetHint(HintClose);
  // From the right edge: close, maximize, minimize, menu.
  int width = UnscaleFromDpi(Parent()->ClientPixelSize().cx, Dpi());
  int right = width - 1;
  // Centres 26-unit buttons in the caption bar: with CaptionHeight 30 they sit at top 2, and a
  // smaller caption clamps them to 0.
  int top = std::max(0, (CaptionHeight - 26) / 2);
  struct Slot { TQuelButton* b; bool shown; } slots[] = {
      {&btnclose, ShowCloseButton}, {&btnmax, ShowMaximizeButton}, {&btnmin, ShowMinimizeButton}, {&btnmenu, ShowMenuButton}};
  // Hidden buttons take no room, so with only close shown it sits flush at the right, and with all
  // four the menu button ends up leftmost.
  for (const Slot& s : slots) {
    s.b->SetVisible(s.shown);
    if (!s.shown) continue;
    right -= s.b->Width();
    s.b->SetPos(right, top);
  }
  // The window's outline with rounded corners (top-level forms only).
  if (root && Parent()->Handle() == root && CornerRadius > 0 && !zoomed) {
    RECT r{};
    GetWindowRect(root, &r);
    int d = Scale(CornerRadius) * 2;
    // Adding 1 to each size lets the region reach the last column and row of the window. The
    // diameter is twice the scaled radius.
    SetWindowRgn(root, CreateRoundRectRgn(0, 0, r.right - r.left + 1, r.bottom - r.top + 1, d, d), TRUE);
  } else if (root && Parent()->Handle() == root) {
    // A maximized window, or one with no radius, gets its region removed so nothing of it is
    // clipped.
    SetWindowRgn(root, nullptr, TRUE);
  }
  Repaint();
}

LRESULT TQuelFrame::EdgeAt(int x, int y) const {
  if (!Resizable || !Parent() || !Parent()->Handle() || IsZoomed(GetAncestor(Parent()->Handle(), GA_ROOT)))
    return HTNOWHERE;
  // Example at 96 DPI with ResizeBorder 5: edge is 5 and corner is 10. So (3, 8) is on the left
  // edge and near the top, which gives HTTOPLEFT, while (3, 20) gives only HTLEFT.
  int w = PixelWidth(), h = PixelHeight(), edge = Scale(ResizeBorder), corner = 2 * edge;
  bool left = x < edge, right = x >= w - edge, top = y < edge, bottom = y >= h - edge;
  // Corners reach a little along both edges, so they are easy to catch.
  bool nearLeft = x < corner, nearRight = x >= w - corner, nearTop = y < corner, nearBottom = y >= h - corner;
  // The corners are tested before the plain edges, so a point that qualifies for both resizes
  // diagonally.
  if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
  if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
  if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
  if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
  if (left) return HTLEFT;
  if (right) return HTRIGHT;
  if (top) return HTTOP;
  if (bottom) return HTBOTTOM;
  return HTNOWHERE;
}

LRESULT TQuelFrame::HitTest(int x, int y) const {
  LRESULT edge = EdgeAt(x, y);
  if (edge != HTNOWHERE) return edge;
  // Edges are checked first so resizing wins. HTCAPTION makes the system move the window when it
  // is dragged there.
  if (DragAnywhere || y < Scale(CaptionHeight)) return HTCAPTION;
  return HTCLIENT;
}

void TQuelFrame::PaintContent(TCanvas32& buffer) {
  Bitmap32& px = buffer.Pixels();
  // ch is clamped to the buffer height so a short frame never paints the gradient past its bottom.
  int w = buffer.Width(), h = buffer.Height(), ch = std::min(Scale(CaptionHeight), h);
  // Caption bar: a vertical gradient.
  for (int y = 0; y < ch; ++y) {
    // t goes from 0 on the top row to 255 on the last caption row: with ch 30, row 29 gives
    // exactly CaptionBottom. A one-row bar uses CaptionTop so there is no division by zero.
    int t = ch > 1 ? y * 255 / (ch - 1) : 0;
    auto mixc = [t](int a, int b) { return static_cast<uint8_t>(a + (b - a) * t / 255); };
    uint32_t c = ArgbOf(255, mixc(GetRValue(CaptionTop), GetRValue(CaptionBottom)),
                        mixc(GetGValue(CaptionTop), GetGValue(CaptionBottom)),
                        mixc(GetBValue(CaptionTop), GetBValue(CaptionBottom)));
    px.FillRect({0, y, w, y + 1}, c);
  }
  // Border, one pixel at every DPI.
  uint32_t border = ArgbOfColor(BorderColor);
  px.FillRect({0, 0, w, 1}, border);
  px.FillRect({0, h - 1, w, h}, border);
  px.FillRect({0, 0, 1, h}, border);
  px.FillRect({w - 1, 0, w, h}, border);
  int x = Scale(10);
  if (!Logo.Empty()) {
    int lw = Scale(Logo.Width()), lh = Scale(Logo.Height());
    int ly = (ch - lh) / 2;
    DrawAtDpi(px, Logo, Logo2x, {Scale(8), ly, Scale(8) + lw, ly + lh}, Dpi());
    // Caption text starts 6 units after the logo, or 10 units from the left when there is no logo.
    x = Scale(8) + lw + Scale(6);
  }
  if (!caption_.empty()) {
    // Keeps 130 scaled units free at the right for the caption buttons; a longer caption ends in
    // an ellipsis.
    RECT r{x, 0, w - Scale(130), ch};
    buffer.DrawText(caption_, r, CaptionFont.Handle(Dpi()), CaptionFont.Color,
                    DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
}

}  // namespace omk
