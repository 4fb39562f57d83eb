/*
 * Runs the My questions window. TTipList handles the raw mouse and key messages and passes them to
 * TFrmTip, which does the hit tests, cursor, hover, clicks and the context menu. FillRows copies
 * the main window's records into rows, keeping raw record pointers in each row's Data. Every use
 * checks such a pointer against questions_.Items() first, through RowRecord or the same scan,
 * because records can be replaced meanwhile. Painting is owner-drawn: row backgrounds are cached
 * per state, and each paint stores the title's rectangle in its record. lvMouseMove hit-tests
 * against that stored rectangle, and a mouse click opens a row only when it was released on that
 * title.
 */
#include "forum/uTips.h"

#include <windowsx.h>

#include <algorithm>

#include "controls/Canvas32.h"
#include "controls/PageStyle.h"
#include "controls/Skin.h"
#include "controls/SkinPicture.h"
#include "forum/MyQuestions.h"
#include "forum/QuestionHost.h"
#include "forum/TipDate.h"
#include "platform/DiagnosticLog.h"
#include "platform/win/OpenAddress.h"

namespace omk {

namespace {

// The frame covers the whole client area; the list sits inside it below the 24-pixel caption bar.
constexpr int kWidth = 620, kHeight = 388;
constexpr COLORREF kTitleColor = RGB(34, 89, 133);
constexpr COLORREF kDateColor = RGB(85, 85, 85);
constexpr COLORREF kNewRepliesColor = RGB(122, 168, 0);
// The separator line drawn along the bottom of plain (state 0) row backgrounds.
constexpr uint32_t kRowLine = ArgbOf(255, 222, 226, 232);
// The skin's row pictures: two states (under the pointer, selected) of 8 x 60,
// rounded ends and a tiled middle.
constexpr TQuelUIPadding kRowSplit{3, 4, 5, 56};

// One line, '&' shown literally, and an ellipsis when the text does not fit.
constexpr UINT kTextFlags = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;

}  // namespace

// --- List ---

TTipList::TTipList(TFrmTip& form, TWinControl* parent, std::wstring name)
    : TQuelListView(parent, std::move(name)), form_(form) {}

TWinControl::AccessibleInfo TTipList::AccessibleSelf() const {
  AccessibleInfo info = TQuelListView::AccessibleSelf();
  // The window's caption, "My Question": what the list holds.
  info.name = form_.fxfrm1.Caption();
  return info;
}

LRESULT TTipList::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only meaningful for the mouse messages; it is computed for every message but used only by
  // them.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_MOUSEMOVE: {
      // The base list handles the move first; the form then redoes its own title hit test.
      LRESULT result = TQuelListView::HandleMessage(msg, wParam, lParam);
      form_.lvMouseMove(pt);
      return result;
    }
    case WM_MOUSELEAVE: {
      LRESULT result = TQuelListView::HandleMessage(msg, wParam, lParam);
      form_.lvMouseLeave();
      return result;
    }
    case WM_LBUTTONUP: {
      // The list reports a click on the row pressed and released; the form
      // opens it only when the release was on its title.
      form_.lvMouseMove(pt);
      form_.MouseRelease(true);
      LRESULT result = TQuelListView::HandleMessage(msg, wParam, lParam);
      form_.MouseRelease(false);
      return result;
    }
    case WM_SETCURSOR:
      // Only over the client area; borders and scroll bars fall through to the default cursor.
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(LoadCursorW(nullptr, form_.HoverRow() >= 0 ? IDC_HAND : IDC_ARROW));
        return TRUE;
      }
      break;
    case WM_RBUTTONUP: {
      POINT screen = pt;
      ClientToScreen(Handle(), &screen);
      // ItemAt gives -1 off any row; pmtipPopup then shows the menu with Remove disabled.
      form_.pmtipPopup(ItemAt(pt), screen);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      // The context menu key and Shift+F10: the menu for the selected row, under it.
      if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)) {
        const int row = ItemIndex();
        // With no selection the menu opens at the list's top-left corner; otherwise it opens 10
        // scaled pixels in from the row's left edge, at its bottom.
        RECT r = row >= 0 ? ItemRect(row) : RECT{0, 0, 0, 0};
        POINT screen{r.left + Scale(10), row >= 0 ? r.bottom : 0};
        ClientToScreen(Handle(), &screen);
        form_.pmtipPopup(row, screen);
        return 0;
      }
      break;
    case WM_CONTEXTMENU:
      // Swallowed so the default handling does not open the menu a second time.
      return 0;  // handled at the key and the button above
    case WM_GETDLGCODE: {
      // Enter opens the selected row rather than pressing a default button.
      auto* message = reinterpret_cast<const MSG*>(lParam);
      // lParam may be null; only Enter is claimed, and every other key gets the base list's
      // answer.
      if (message && message->message == WM_KEYDOWN && message->wParam == VK_RETURN)
        return DLGC_WANTARROWS | DLGC_WANTMESSAGE;
      break;
    }
    default:
      break;
  }
  return TQuelListView::HandleMessage(msg, wParam, lParam);
}

// --- Window ---

TFrmTip::TFrmTip(TQuestionHost& host, MyQuestions& questions, std::wstring token)
    : TForm(L"FrmTip"), host_(host), questions_(questions), token_(std::move(token)) {
  SetClientSize(kWidth, kHeight);
  Color = kWhite;
  fxfrm1.SetBounds(0, 0, kWidth, kHeight);
  fxfrm1.CaptionHeight = 24;
  fxfrm1.SetCaption(L"My Question");
  SetCaption(L"My Question");
  fxfrm1.OnCloseClick = [this] { Close(); };

  lv.SetBounds(4, 24, 612, 360);
  lv.ViewStyle = vsReport;
  lv.RowHeight = 60;
  lv.HotTrack = true;
  lv.Color = kWhite;
  // Setting handled stops the list's own drawing of the row.
  lv.OnDrawItem = [this](TCanvas32& canvas, const TListItem& item, int, RECT rect, unsigned state, bool& handled) {
    handled = true;
    lvDrawItem(canvas, item, rect, state);
  };
  lv.OnDrawEmpty = [this](TCanvas32& canvas, RECT client) { lvDrawEmpty(canvas, client); };
  lv.OnItemClick = [this](int index) { lvItemClick(index); };

  AnswerMark = DpiPicture(LoadSkin(L"ANSWER_MARK"), LoadSkin2x(L"ANSWER_MARK"));
  EmptyPicture = DpiPicture(LoadSkin(L"EMPTY_LIST"), LoadSkin2x(L"EMPTY_LIST"));

  OnKeyDown = [this](WPARAM key, bool& handled) {
    if (key == VK_ESCAPE) {
      handled = true;
      Close();
    }
  };
  ActiveControl = &lv;
  OnShow = [this] {
    lv.SetFocus();
    if (OnShown) OnShown(*this);
  };
  // Fills the rows at once; Execute fills them again after translating, so their spoken texts are
  // in the language.
  FillRows();
  Loaded();
}

int TFrmTip::Execute() {
  host_.TranslateWindow(*this, L"FrmTip", false);
  // The caption is set again from the Translation section, with the English text as fallback, on
  // both the frame and the window.
  const std::wstring caption = host_.Text(L"Translation", L"FrmTip.caption", L"My Question");
  fxfrm1.SetCaption(caption);
  SetCaption(caption);
  fxfrm1.HintClose = host_.Text(L"GUI", L"ButtonClose", L"Close");
  // The caption bar (a point larger, as the main window's) and the menu in the language's face.
  fxfrm1.CaptionFont.Name = Font.Name;
  fxfrm1.CaptionFont.Charset = Font.Charset;
  fxfrm1.CaptionFont.Size = Font.Size + 1;
  // Only the first menu font gets the dark colour; every font takes the window's face, size and
  // charset.
  pmtip.Fonts[0].Color = kDarkText;
  for (TFont& font : pmtip.Fonts) {
    font.Name = Font.Name;
    font.Size = Font.Size;
    font.Charset = Font.Charset;
  }
  FillRows();  // the rows' spoken texts in the language
  CenterOn(host_.MainHandle());
  return ShowModal(host_.MainHandle());
}

void TFrmTip::FillRows() {
  // The selection is kept by index and clamped: with row 5 selected and 5 rows left, row 4 is
  // selected. With no selection (-1) none is set.
  const int selected = lv.ItemIndex();
  lv.Clear();
  for (const auto& item : questions_.Items()) {
    TListItem row;
    row.Caption = RowText(*item);
    // The pointer stays owned by the main window's list; RowRecord checks it before each use.
    row.Data = item.get();
    lv.AddItem(std::move(row));
  }
  // The rows were rebuilt, so the old hover index may no longer name the same record.
  hoverRow_ = -1;
  if (selected >= 0 && lv.Count() > 0) lv.SetItemIndex(std::min(selected, lv.Count() - 1));
}

TTipItem* TFrmTip::RowRecord(int row) const {
  // A linear scan on every call: null for an index out of range or a record no longer in the list.
  if (row < 0 || row >= lv.Count()) return nullptr;
  auto* record = static_cast<TTipItem*>(lv.Item(row).Data);
  // The main window may have replaced a record meanwhile (the assistance entry).
  for (const auto& item : questions_.Items())
    if (item.get() == record) return record;
  return nullptr;
}

std::wstring TFrmTip::DateText(double date) const {
  int year = 0, month = 0, day = 0;
  CalendarDate(date, &year, &month, &day);
  SYSTEMTIME st{};
  st.wYear = static_cast<WORD>(year);
  st.wMonth = static_cast<WORD>(month);
  st.wDay = static_cast<WORD>(day);
  wchar_t text[128] = {};
  // GetDateFormatW is used only from year 1601 on, the earliest SYSTEMTIME it accepts; for earlier
  // years or a failed call, day 5, month 7, year 1500 gives "05-07-1500".
  if (year >= 1601 && GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &st, nullptr, text, 128) > 0) return text;
  swprintf(text, 128, L"%02d-%02d-%04d", day, month, year);
  return text;
}

std::wstring TFrmTip::RepliesText(const TTipItem& item) const {
  // The count, then the translated word, e.g. "3 Replies"; the same word is used for every count.
  return std::to_wstring(item.ReplayNum) + L" " + host_.Text(L"Message", L"Replies", L"Replies");
}

std::wstring TFrmTip::RowText(const TTipItem& item) const {
  // Becomes the row's caption, the text a screen reader gets: title, long date, replies, and the
  // best-answer note when there is one.
  std::wstring text = item.Title + L", " + DateText(item.Date) + L", " + RepliesText(item);
  if (item.HaveAnswer) text += L", " + host_.Text(L"Message", L"BestAnswer", L"Best answer");
  return text;
}

const Bitmap32& TFrmTip::RowBackground(int state, int width, int height) {
  Bitmap32& picture = rowBackgrounds_[state];
  // A change of DPI, or a new size for the requested state, clears all three cached pictures; each
  // is then rebuilt lazily when asked for.
  if (rowDpi_ != lv.Dpi() || picture.Width() != width || picture.Height() != height) {
    rowDpi_ = lv.Dpi();
    for (Bitmap32& made : rowBackgrounds_) made = Bitmap32();
  }
  if (!picture.Empty()) return picture;
  if (state == 0) {
    picture = Bitmap32(width, height, ArgbOfColor(lv.Color));
    // Plain rows are the list colour with a one-pixel line along the bottom, inset 6 scaled pixels
    // at each end.
    picture.FillRect({lv.Scale(6), height - 1, width - lv.Scale(6), height}, kRowLine);
    return picture;
  }
  const Bitmap32& strip = LoadSkin(L"LIST_ROWS");
  const Bitmap32& twice = LoadSkin2x(L"LIST_ROWS");
  // States 1 and 2 are cut from a two-state skin strip at index state - 1; the 2x strip is
  // optional.
  picture = NineAtDpi(CutState(strip, 2, state - 1), twice.Empty() ? Bitmap32() : CutState(twice, 2, state - 1),
                      kRowSplit, width, height, rowDpi_);
  return picture;
}

void TFrmTip::lvDrawItem(TCanvas32& canvas, const TListItem& item, RECT rect, unsigned state) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // Selected wins over hot when a row is both.
  const int background = (state & isSelected) ? 2 : (state & isHot) ? 1 : 0;
  canvas.Pixels().Draw(RowBackground(background, width, height), rect.left, rect.top);
  const TTipItem* record = nullptr;
  // The background is drawn even for a stale row; only a record still in the list gets its texts.
  for (const auto& live : questions_.Items())
    if (live.get() == item.Data) record = live.get();
  if (!record) return;  // removed from the list meanwhile
  // The same pointer as record, but non-const, so the paint can store the title's rectangle in it.
  auto* tip = static_cast<TTipItem*>(item.Data);
  const int dpi = lv.Dpi();
  const int top = rect.top, left = rect.left;
  auto at = [&lv = lv](int value) { return lv.Scale(value); };

  // The title, bold, underlined while the pointer is over it, after the answer mark.
  int titleLeft = at(10);
  if (record->HaveAnswer && !AnswerMark.Empty()) {
    const int w = at(AnswerMark.Width()), h = at(AnswerMark.Height());
    AnswerMark.DrawInto(canvas.Pixels(), {left + at(10), top + at(6), left + at(10) + w, top + at(6) + h}, dpi);
    // The mark starts at 10 and the title 2 pixels after the mark's right edge: with a 16-pixel
    // mark and no scaling, the mark spans 10 to 26 and the title starts at 28.
    titleLeft = w + at(12);
  }
  TFont title = Font;
  // The hovered row is compared through RowRecord, so a hover index left over from a replaced
  // record underlines nothing.
  title.Style = fsBold | (hoverRow_ >= 0 && RowRecord(hoverRow_) == record ? fsUnderline : 0u);
  const RECT titleRect{left + titleLeft, top + at(6), left + at(400), top + at(30)};
  canvas.DrawText(record->Title, titleRect, title.Handle(dpi), kTitleColor, DT_LEFT | DT_VCENTER | kTextFlags);
  // lvMouseMove hit-tests against this rectangle, so hovering follows the last paint.
  tip->TitleRect = {titleRect.left, titleRect.top, titleRect.right, titleRect.bottom};

  // The day it was posted, a point smaller.
  TFont date = Font;
  date.Style = 0;
  date.Size = Font.Size - 1;
  canvas.DrawText(DateText(record->Date), {left + at(10), top + at(30), left + at(200), rect.bottom},
                  date.Handle(dpi), kDateColor, DT_LEFT | DT_TOP | kTextFlags);

  // The replies at the right, centred in the row's height.
  TFont replies = Font;
  replies.Style = 0;
  const std::wstring text = RepliesText(*record);
  const SIZE size = canvas.TextExtent(text, replies.Handle(dpi));
  // Vertical centre: with a 60-pixel row and 16-pixel text, the text starts 22 pixels below the
  // row's top.
  const int textTop = top + (height - size.cy) / 2;
  canvas.DrawText(text, {left + at(400), textTop, rect.right - at(10), textTop + size.cy}, replies.Handle(dpi),
                  record->NewReplies ? kNewRepliesColor : kDarkText, DT_RIGHT | kTextFlags);
}

void TFrmTip::lvDrawEmpty(TCanvas32& canvas, RECT client) {
  const int dpi = lv.Dpi();
  const int width = client.right - client.left, height = client.bottom - client.top;
  // Without a picture, the message starts just below the middle.
  int pictureBottom = height / 2;
  if (!EmptyPicture.Empty()) {
    const int w = lv.Scale(EmptyPicture.Width()), h = lv.Scale(EmptyPicture.Height());
    // Centred horizontally and raised 20 scaled pixels above the vertical centre.
    const int x = (width - w) / 2, y = (height - h) / 2 - lv.Scale(20);
    EmptyPicture.DrawInto(canvas.Pixels(), {x, y, x + w, y + h}, dpi);
    pictureBottom = y + h;
  }
  TFont font;
  font.Name = Font.Name;
  font.Charset = Font.Charset;
  // A fixed 11-point size, whatever the window's font size.
  font.Size = 11;
  const std::wstring text =
      host_.Text(L"Message", L"Notip", L"The problem you submitted is not found matched here.");
  canvas.DrawText(text, {0, pictureBottom + lv.Scale(6), width, pictureBottom + lv.Scale(36)}, font.Handle(dpi),
                  kDarkText, DT_CENTER | DT_VCENTER | kTextFlags);
}

void TFrmTip::lvMouseMove(POINT pt) {
  // A row counts as hovered only when the pointer is inside its stored title rectangle.
  int row = lv.ItemAt(pt);
  if (TTipItem* record = RowRecord(row)) {
    const RECT title{record->TitleRect.left, record->TitleRect.top, record->TitleRect.right,
                     record->TitleRect.bottom};
    if (!PtInRect(&title, pt)) row = -1;
  } else {
    row = -1;
  }
  // Nothing changes while the pointer stays on the same title or off all titles; a change repaints
  // the whole list so the underline moves.
  if (row == hoverRow_) return;
  hoverRow_ = row;
  SetCursor(LoadCursorW(nullptr, row >= 0 ? IDC_HAND : IDC_ARROW));
  lv.Invalidate();
}

void TFrmTip::lvMouseLeave() {
  // Acts only when a title was hovered.
  if (hoverRow_ < 0) return;
  hoverRow_ = -1;
  SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  lv.Invalidate();
}

void TFrmTip::MouseRelease(bool releasing) { mouseRelease_ = releasing; }

void TFrmTip::lvItemClick(int index) {
  // From the mouse only a release on the title opens; Enter, Space and a
  // screen reader's action open the row itself.
  if (mouseRelease_ && hoverRow_ != index) return;
  OpenRow(index);
}

void TFrmTip::OpenRow(int row) {
  TTipItem* record = RowRecord(row);
  if (!record) return;
  // The token is passed along for the assistance entry; an empty answer means the address was not
  // a web address.
  const std::wstring address = questions_.AddressToOpen(*record, token_);
  if (address.empty()) {
    LogDiagnostic(L"My questions", L"a question's address is no web address; it was not opened");
    return;
  }
  // A failure is only logged; the user is not told.
  if (!OpenAddress(Handle(), address)) LogDiagnostic(L"My questions", L"the shell did not open a question's address");
}

void TFrmTip::pmtipPopup(int row, POINT screen) {
  // The row is fixed when the menu opens, for the handler to act on; a row with no live record
  // becomes -1.
  menuRow_ = RowRecord(row) ? row : -1;
  // The menu is rebuilt on each popup, so its text follows the current language.
  pmtip.Items.Clear();
  TMenuItem& remove =
      pmtip.Items.Add(L"pmDelTip", host_.Text(L"Translation", L"pmDelTip", L"Remove tipic"));
  remove.Enabled = menuRow_ >= 0;
  remove.OnClick = [this] { pmDelTipClick(); };
  pmtip.Popup(screen.x, screen.y, Handle());
}

void TFrmTip::pmDelTipClick() {
  // Checked again, since the record may be gone by the time the menu item is chosen; menuRow_ is
  // cleared either way.
  TTipItem* record = RowRecord(menuRow_);
  menuRow_ = -1;
  if (!record) return;
  TipList& items = questions_.Items();
  // Erases every entry of the main window's list that points at this record; FillRows then
  // rebuilds the rows and clamps the selection.
  items.erase(std::remove_if(items.begin(), items.end(), [record](const auto& item) { return item.get() == record; }),
              items.end());
  FillRows();
}

}  // namespace omk
