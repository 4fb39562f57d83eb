// Renders the controls in their states to PNG files in the folder
// "gallery" of the working directory (build/win/gallery), so that anyone
// can look at them. Each picture is checked to have been written.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/Picture.h"
#include "controls/QuelButton.h"
#include "controls/QuelColorLabel.h"
#include "controls/QuelFrame.h"
#include "controls/QuelHint.h"
#include "controls/QuelImage.h"
#include "controls/QuelPanel.h"
#include "controls/SkinPicture.h"
#include "controls/QuelLabel.h"
#include "controls/QuelListView.h"
#include "controls/NativeControl.h"
#include "controls/QuelMsgBox.h"
#include "controls/QuelScrollBar.h"
#include "controls/Skin.h"
#include "controls/tests/TestForm.h"

namespace omk {
namespace {

using namespace omk::test;

// Returns a path relative to the working directory. CreateDirectoryW runs on every call and its
// result is ignored, so a folder that already exists does no harm.
std::wstring GalleryPath(const wchar_t* file) {
  CreateDirectoryW(L"gallery", nullptr);
  return std::wstring(L"gallery\\") + file;
}

// The picture is taken by value, so SetAlpha changes this copy and not the caller's bitmap. The
// ASSERT inside this void helper ends only Save. The test's remaining checks still run after a
// failed write.
void Save(Bitmap32 picture, const wchar_t* file) {
  picture.SetAlpha(255);  // GDI text leaves holes in the alpha of what the screen shows opaque
  std::wstring path = GalleryPath(file);
  ASSERT_TRUE(SavePng(picture, path)) << "cannot write the gallery picture";
  // Reading the file back and comparing widths shows that a decodable picture was written, not
  // just some bytes.
  EXPECT_EQ(LoadPicture(path).Width(), picture.Width());
}

// What a windowed control shows with its child windows: ours painted as on
// screen, system ones (edits) through WM_PRINTCLIENT.
Bitmap32 Snapshot(TWinControl& control) {
  // The control's own client is painted first. Each visible child is then pasted over it at its
  // place. A child we own is snapshotted recursively, so nested panels keep their children. Any
  // other child window draws itself through WM_PRINTCLIENT.
  TCanvas32 canvas;
  control.PaintClient(canvas);
  Bitmap32 out = canvas.Pixels();
  // GW_CHILD followed by GW_HWNDNEXT walks the children in z-order. Where two children overlap,
  // the one reached later is pasted over the earlier one.
  for (HWND child = GetWindow(control.Handle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    RECT r{};
    GetWindowRect(child, &r);
    // A null source window means screen coordinates. The RECT is treated as two POINTs, so both
    // corners land in the control's client coordinates.
    MapWindowPoints(nullptr, control.Handle(), reinterpret_cast<POINT*>(&r), 2);
    Bitmap32 part;
    if (auto* ours = dynamic_cast<TWinControl*>(Window::FromHandle(child))) {
      part = Snapshot(*ours);
    } else {
      TCanvas32 system;
      // A child whose size the canvas refuses (SetSize returns false) is left out of the snapshot.
      if (!system.SetSize(r.right - r.left, r.bottom - r.top)) continue;
      // The canvas is cleared to opaque white first, so whatever the child does not paint comes
      // out white.
      system.Pixels().Clear(ArgbOf(255, 255, 255, 255));
      // PRF_CLIENT asks for the client area only, matching the rectangle the part is pasted into.
      SendMessageW(child, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(system.Dc()), PRF_CLIENT);
      // GdiFlush makes sure any batched GDI drawing has reached the canvas before its pixels are
      // copied.
      GdiFlush();
      part = system.Pixels();
    }
    out.CopyFrom(part, {0, 0, part.Width(), part.Height()}, r.left, r.top);
  }
  return out;
}

// A test form with a given client size and a light background. Render paints the client into a
// fresh canvas, so each call reflects the current state of the controls.
class GalleryForm : public TForm {
 public:
  GalleryForm(int w, int h) : TForm(L"FrmGallery") {
    SetClientSize(w, h);
    Color = RGB(246, 248, 251);
  }
  Bitmap32 Render() {
    TCanvas32 canvas;
    PaintClient(canvas);
    return canvas.Pixels();
  }
};

// One row per kind of button, one column per state.
TEST(Gallery, Buttons) {
  // split marks the two stretched text buttons. The others are caption-bar buttons with no
  // caption, placed with SetPos instead of SetBounds.
  struct Kind { const wchar_t* skin; const wchar_t* caption; COLORREF text; bool split; };
  const Kind kinds[] = {{L"BUTTON_PRIMARY", L"Fix Now", RGB(255, 255, 255), true},
                        {L"BUTTON_SECONDARY", L"Back", RGB(51, 51, 51), true},
                        {L"CAPTION_CLOSE", L"", 0, false},     {L"CAPTION_MINIMIZE", L"", 0, false},
                        {L"CAPTION_MAXIMIZE", L"", 0, false},  {L"CAPTION_RESTORE", L"", 0, false},
                        {L"CAPTION_MENU", L"", 0, false}};
  // The sheet is 4 × 140 + 10 = 570 wide and 7 × 44 + 10 = 318 high. Cell (state, row) starts at 5
  // + state × 140, 5 + row × 44.
  const int cellW = 140, cellH = 44;
  Bitmap32 sheet(cellW * 4 + 10, cellH * 7 + 10, ArgbOf(255, 246, 248, 251));
  int row = 0;
  for (const Kind& k : kinds) {
    for (int state = 0; state < 4; ++state) {
      // A fresh form for every cell keeps the hover or press of one state from leaking into the
      // next.
      GalleryForm form(cellW, cellH);
      if (!k.split) form.Color = RGB(0, 120, 212);  // caption-bar buttons sit on the caption bar
      TQuelButton btn(&form, L"btn");
      btn.ImgBtn = LoadSkin(k.skin);
      if (k.split) {
        btn.BtnSplit = {8, 0, 32, 0};
        btn.SetBounds(10, 5, 120, 34);
      } else {
        btn.SetPos(10, 8);
      }
      btn.SetTransparent(true);
      btn.SetCaption(k.caption);
      // Every state font gets the same size and colour.
      for (TFont* f : btn.StateFonts()) {
        f->Size = 9;
        f->Color = k.text;
      }
      // This is set after the loop, so the grey disabled colour is not overwritten by k.text.
      btn.FontDisable.Color = RGB(150, 154, 160);
      // Loaded comes before Show, as in every test here.
      form.Loaded();
      form.Show();
      // State 0 is left untouched (normal), 1 is hovered, 2 is pressed, and 3 is disabled.
      if (state == 1) MoveTo(form.Handle(), CentreOf(btn));
      if (state == 2) Press(form.Handle(), CentreOf(btn));
      if (state == 3) btn.SetEnabled(false);
      sheet.CopyFrom(form.Render(), {0, 0, cellW, cellH}, 5 + state * cellW, 5 + row * cellH);
      // The press of state 2 is released only after the render, so the captured cell shows the
      // pressed picture.
      if (state == 2) Release(form.Handle(), At(0, 0));
    }
    ++row;
  }
  Save(sheet, L"buttons.png");
}

TEST(Gallery, Labels) {
  GalleryForm form(420, 230);
  TQuelLabel heading(&form, L"lblheading"), link(&form, L"lbllink"), off(&form, L"lbloff"), cut(&form, L"lblcut"),
      wrap(&form, L"lblwrap"), glow(&form, L"lblglow");
  TQuelColorLabel memory(&form, L"lblmem");
  // All labels are transparent, so they are drawn over the form's colour.
  for (TQuelLabel* l : {&heading, &link, &off, &cut, &wrap, &glow}) l->SetTransparent(true);
  memory.SetTransparent(true);
  heading.SetBounds(10, 5, 400, 28);
  heading.Font.Size = 13;
  heading.Font.Style = fsBold;
  heading.SetCaption(L"Help fix PC problems in an intelligent & automatic way!");
  link.SetBounds(10, 38, 200, 20);
  link.SetCaption(L"Check new version (hovered)");
  TFont over;
  over.Color = RGB(13, 162, 231);
  over.Style = fsUnderline;
  // The over font is used while the mouse is above the label. The move at the end of the test puts
  // the mouse over link, so the picture shows it hovered.
  link.SetFontOver(over);
  link.Font.Color = RGB(13, 162, 231);
  off.SetBounds(220, 38, 190, 20);
  off.SetCaption(L"A disabled label");
  off.SetEnabled(false);
  cut.SetBounds(10, 62, 150, 20);
  cut.SetCaption(L"A caption far too long for its label");
  wrap.SetBounds(10, 86, 400, 44);
  wrap.SetWordBreak(true);
  wrap.SetCaption(L"With word break on, a long text wraps inside the label over as many lines as it needs and never becomes a hint.");
  glow.SetBounds(10, 134, 300, 30);
  glow.Font.Size = 12;
  glow.SetBlurColor(RGB(120, 190, 255));
  glow.BlurRadius = 4;
  glow.SetCaption(L"A label with a glow");
  memory.SetBounds(10, 172, 400, 24);
  // Two runs with their own colour, face, size and style are drawn one after the other on one
  // line.
  memory.AddRun(L"1.5 MB", {RGB(0, 150, 60), L"Tahoma", 9, fsBold});
  memory.AddRun(L" memory has been released for you this time.", {RGB(51, 51, 51), L"Tahoma", 9, 0});
  form.Loaded();
  form.Show();
  MoveTo(form.Handle(), CentreOf(link));
  Save(form.Render(), L"labels.png");
  // Checked after the render, once the 150-pixel label has been painted with a caption wider than
  // itself.
  EXPECT_TRUE(cut.Truncated());
}

TEST(Gallery, MessageBoxes) {
  struct Box { int buttons, icon; const wchar_t* text; const wchar_t* file; };
  const Box boxes[] = {
      {mbYesNo, miQuestion, L"Are you sure you want to process the repair?", L"msgbox_yesno.png"},
      {mbOK, miInformation, L"No effective update found.", L"msgbox_ok.png"},
      {mbOK, miError, L"Can not load language file, please re-install the program to fix the issue.", L"msgbox_error.png"},
  };
  for (const Box& b : boxes) {
    // box.Show blocks until the box closes, which is why the capture and the close both happen
    // inside OnShown.
    TQuelMsgBox box(nullptr, L"msgdlg");
    Bitmap32 shot;
    box.OnShown = [&](TForm& f) {
      TCanvas32 canvas;
      f.PaintClient(canvas);
      shot = canvas.Pixels();
      // Escape is posted rather than sent, so it is handled by the box's own message loop after
      // OnShown returns. That ends Show.
      PostMessageW(f.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    box.Show(b.text, b.buttons == mbYesNo ? L"Confirm" : L"Information", b.buttons, b.icon);
    // An empty shot means OnShown never ran.
    ASSERT_FALSE(shot.Empty());
    Save(shot, b.file);
  }
}

TEST(Gallery, FramedWindow) {
  GalleryForm form(480, 220);
  TQuelFrame fxfrm1(&form, L"fxfrm1");
  fxfrm1.SetCaption(L"Orvel Mendkit");
  // Chained assignment: both buttons are turned on.
  fxfrm1.ShowMenuButton = fxfrm1.ShowMinimizeButton = true;
  // The logo is a white 14 × 14 square inset by 2, with a blue 8 × 8 square in its middle.
  Bitmap32 logo(18, 18);
  logo.FillRect({2, 2, 16, 16}, ArgbOf(255, 255, 255, 255));
  logo.FillRect({5, 5, 13, 13}, ArgbOf(255, 0, 120, 212));
  fxfrm1.Logo = logo;
  TQuelLabel lblhint(&form, L"lblhint");
  lblhint.SetBounds(20, 50, 440, 24);
  lblhint.SetTransparent(true);
  lblhint.Font.Size = 11;
  lblhint.SetCaption(L"Help fix PC problems in an intelligent & automatic way!");
  TQuelButton btnfix(&form, L"btnfix");
  btnfix.ImgBtn = LoadSkin(L"BUTTON_PRIMARY");
  btnfix.BtnSplit = {8, 0, 32, 0};
  btnfix.SetBounds(340, 160, 120, 34);
  btnfix.SetTransparent(true);
  btnfix.SetCaption(L"Fix Now");
  for (TFont* f : btnfix.StateFonts()) {
    f->Size = 9;
    f->Color = RGB(255, 255, 255);
  }
  form.Loaded();
  form.Show();
  // Hovering the frame's close button shows its over state in the picture.
  MoveTo(form.Handle(), CentreOf(fxfrm1.btnclose));
  Save(form.Render(), L"window.png");
}

TEST(Gallery, ListView) {
  GalleryForm form(680, 300);
  // The picture list has 200 × 150 cells, and the one picture added below fills a single cell.
  TPictureList imglv(&form, L"imglv", 200, 150);
  Bitmap32 shot(200, 150);
  // This is a vertical gradient, one row at a time. Row 0 is (200, 220, 245) and row 149 is (200 −
  // 49, 220 − 37, 245) = (151, 183, 245).
  for (int y = 0; y < 150; ++y) shot.FillRect({0, y, 200, y + 1}, ArgbOf(255, uint8_t(200 - y / 3), uint8_t(220 - y / 4), 245));
  shot.FillRect({20, 20, 180, 40}, ArgbOf(255, 255, 255, 255));
  imglv.Add(shot);
  TQuelListView lv(&form, L"lv");
  lv.SetBounds(0, 0, 680, 300);
  lv.Images = &imglv;
  for (const wchar_t* caption : {L"Desktop icons are missing", L"Internet Explorer is slow", L"Cannot open the Task Manager",
                                 L"The network is unreachable", L"Shortcut arrows are gone", L"Windows Update fails"})
    lv.AddItem({caption, 0});
  form.Loaded();
  form.Show();
  lv.SetItemIndex(2);
  // The move goes straight to the list view in its client coordinates, so the item under (300,
  // 100) shows as hovered next to the selected item 2.
  SendMessageW(lv.Handle(), WM_MOUSEMOVE, 0, At(300, 100));
  TCanvas32 canvas;
  // Only the list view is painted, not the form around it.
  lv.PaintClient(canvas);
  Save(canvas.Pixels(), L"listview.png");
}

TEST(Gallery, At150Percent) {
  GalleryForm form(300, 90);
  TQuelButton btn(&form, L"btnfix");
  btn.ImgBtn = LoadSkin(L"BUTTON_PRIMARY");
  // ImgBtn2x gives the button its sharp pictures for high DPI.
  btn.ImgBtn2x = LoadSkin2x(L"BUTTON_PRIMARY");
  btn.BtnSplit = {8, 0, 32, 0};
  btn.SetBounds(10, 10, 120, 34);
  btn.SetTransparent(true);
  btn.SetCaption(L"Fix Now");
  for (TFont* f : btn.StateFonts()) {
    f->Size = 9;
    f->Color = RGB(255, 255, 255);
  }
  TQuelLabel lbl(&form, L"lblhint");
  lbl.SetBounds(10, 54, 280, 24);
  lbl.SetTransparent(true);
  lbl.SetCaption(L"Text is rendered at 144 DPI, not stretched");
  form.Loaded();
  form.Show();
  RECT r{0, 0, 0, 0};
  // The suggested rectangle is all zeros. The expected width of 300 × 144 / 96 = 450 shows that
  // the client is scaled from its own size.
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&r));
  Bitmap32 shot = form.Render();
  EXPECT_EQ(shot.Width(), 450);
  Save(shot, L"dpi150.png");
}

// Scroll bars in their states (normal, thumb hovered, thumb pressed, nothing
// to scroll), a memo and a list that scroll with them; at 100 % on the left
// of the sheet and at 200 % (drawn from the skin's twins) on the right.
TEST(Gallery, ScrollBars) {
  // Builds and snapshots the whole form at one DPI. Snapshot is needed because the memo's native
  // edit can only be drawn through WM_PRINTCLIENT.
  auto render = [](int dpi) {
    GalleryForm form(300, 190);
    TQuelScrollBar v0(&form, L"v0"), v1(&form, L"v1"), v2(&form, L"v2"), v3(&form, L"v3");
    TQuelScrollBar h0(&form, L"h0", sbHorizontal);
    TQuelMemo mmo(&form, L"mmo");
    TQuelListView lv(&form, L"lv");
    TQuelScrollBar* bars[] = {&v0, &v1, &v2, &v3};
    for (int i = 0; i < 4; ++i) {
      bars[i]->SetBounds(10 + i * 20, 10, 12, 120);
      // v3 gets zero in its first and third parameters, which is the header's "nothing to scroll"
      // case. The other three bars share one set of parameters.
      bars[i]->SetParams(i == 3 ? 0 : 30, 0, i == 3 ? 0 : 100, 60);
    }
    h0.SetBounds(10, 140, 80, 12);
    h0.SetParams(40, 0, 100, 50);
    mmo.SetBounds(100, 10, 190, 70);
    lv.SetBounds(100, 90, 190, 90);
    lv.ViewStyle = vsReport;
    lv.RowHeight = 24;
    form.Loaded();
    form.Show();
    std::wstring text;
    // Twelve lines is more than the 70-pixel memo shows, and eight 24-pixel rows (192) is more
    // than the 90-pixel list, so both get something to scroll.
    for (int i = 1; i <= 12; ++i) text += L"Line " + std::to_wstring(i) + L" of the description\r\n";
    mmo.SetText(text);
    for (int i = 1; i <= 8; ++i) lv.AddItem({L"Question " + std::to_wstring(i)});
    if (dpi != 96) {
      RECT r{0, 0, 0, 0};
      SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
    }
    // The thumb rectangle is read after the DPI change, so the mouse lands on the scaled thumb in
    // the bar's own coordinates.
    auto thumbCentre = [](TQuelScrollBar& b) {
      RECT t = b.PartRect(TScrollPart::Thumb);
      return At((t.left + t.right) / 2, (t.top + t.bottom) / 2);
    };
    MoveTo(v1.Handle(), thumbCentre(v1));
    Press(v2.Handle(), thumbCentre(v2));
    // The snapshot is taken while v2 is still pressed, and the press is released afterwards.
    Bitmap32 shot = Snapshot(form);
    Release(v2.Handle(), thumbCentre(v2));
    return shot;
  };
  Bitmap32 normal = render(96), twice = render(192);
  // At 192 DPI the 300-pixel form is 600 wide.
  ASSERT_EQ(twice.Width(), 600);
  // The sheet is 300 + 600 + 10 = 910 wide, with a 10-pixel gap, and as high as the taller 200 %
  // picture.
  Bitmap32 sheet(normal.Width() + twice.Width() + 10, twice.Height(), ArgbOf(255, 255, 255, 255));
  sheet.CopyFrom(normal, {0, 0, normal.Width(), normal.Height()}, 0, 0);
  sheet.CopyFrom(twice, {0, 0, twice.Width(), twice.Height()}, normal.Width() + 10, 0);
  Save(sheet, L"scrollbars.png");
}

// Pictures at 200 % come from the skin's twins: the same controls at 100 %
// (left) and at 200 % (right): a page background, a button, a label with a
// glyph, an image and a list of pictures.
TEST(Gallery, At200Percent) {
  auto render = [](int dpi) {
    GalleryForm form(260, 150);
    TQuelPanel pnl(&form, L"pnl");
    pnl.SetBounds(0, 0, 260, 150);
    pnl.Picture = LoadSkin(L"PAGE_BACKGROUND");
    TQuelButton btn(&pnl, L"btnfix");
    btn.ImgBtn = LoadSkin(L"BUTTON_PRIMARY");
    btn.BtnSplit = {8, 0, 32, 0};
    btn.SetBounds(10, 10, 110, 34);
    btn.SetTransparent(true);
    btn.SetCaption(L"Fix Now");
    for (TFont* f : btn.StateFonts()) {
      f->Size = 9;
      f->Color = RGB(255, 255, 255);
    }
    TQuelLabel lbl(&pnl, L"lblinfo");
    lbl.SetBounds(10, 70, 240, 26);
    lbl.SetTransparent(true);
    // CutState(…, 4, 2) takes piece 2 of a 4-piece strip, once from the normal skin and once from
    // its twin.
    lbl.SetGraph(CutState(LoadSkin(L"MSGBOX_ICONS"), 4, 2), CutState(LoadSkin2x(L"MSGBOX_ICONS"), 4, 2));
    lbl.SetCaption(L"A glyph from its twin");
    TPictureList frames(&form, L"il1", 64, 64);
    frames.Add(LoadSkin(L"WORKING_FRAMES"));
    TQuelImage img(&pnl, L"img");
    img.SetBounds(180, 4, 64, 64);
    img.SetPicture(frames.Picture(0), frames.Sharp(0).Twice());
    TPictureList caps(&form, L"il2", 30, 26);
    caps.Add(LoadSkin(L"CAPTION_CLOSE"));
    TQuelListView lv(&pnl, L"lv");
    lv.SetBounds(10, 100, 240, 44);
    lv.ViewStyle = vsReport;
    lv.RowHeight = 26;
    // caps is declared before lv, so lv is destroyed first and never holds a pointer to a list
    // that is already gone.
    lv.Images = &caps;
    lv.Color = RGB(0, 120, 212);
    lv.Font.Color = RGB(255, 255, 255);
    // Item picture 1 is the second 30 × 26 cell of the close-button strip.
    lv.AddItem({L"A list picture drawn from its twin", 1});
    form.Loaded();
    form.Show();
    if (dpi != 96) {
      RECT r{0, 0, 0, 0};
      SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&r));
    }
    return Snapshot(form);
  };
  Bitmap32 normal = render(96), twice = render(192);
  // 260 × 192 / 96 = 520.
  ASSERT_EQ(twice.Width(), 520);
  Bitmap32 sheet(normal.Width() + twice.Width() + 10, twice.Height(), ArgbOf(255, 255, 255, 255));
  sheet.CopyFrom(normal, {0, 0, normal.Width(), normal.Height()}, 0, 0);
  sheet.CopyFrom(twice, {0, 0, twice.Width(), twice.Height()}, normal.Width() + 10, 0);
  Save(sheet, L"dpi200.png");
}

// The hint window at 100 % and at 200 %.
TEST(Gallery, Hint) {
  const std::wstring text = L"Checks the web site for a newer version";
  // The sheet is 10 + 250 + 10 + 500 + 10 = 780 wide and 68 high, which fits the 96-DPI hint (250
  // × 24) and the 192-DPI hint (500 × 48) side by side.
  Bitmap32 sheet(10 + 250 + 10 + 500 + 10, 10 + 48 + 10, ArgbOf(255, 255, 255, 255));
  int x = 10;
  for (int dpi : {96, 192}) {
    int w = MulDiv(250, dpi, 96), h = MulDiv(24, dpi, 96);
    TCanvas32 canvas;
    ASSERT_TRUE(canvas.SetSize(w, h));
    // The hint is drawn straight onto the canvas's DC at the given DPI, with no hint window.
    PaintHintWindow(canvas.Dc(), w, h, text, dpi);
    sheet.CopyFrom(canvas.Pixels(), {0, 0, w, h}, x, 10);
    // The second hint starts at 10 + 250 + 10 = 270.
    x += w + 10;
  }
  Save(sheet, L"hint.png");
}

}  // namespace
}  // namespace omk
