#pragma once
// TFrmTip: the My questions window. One 60-pixel row per question the user
// has posted (and for the entry that sums up the messages of the assistance
// site): its title, the day it was posted, its number of replies and a mark
// when it has a best answer. A click on a title opens the question's page;
// the context menu removes a question from the list. With no questions it
// shows a picture and a line that says so. The window is made for each
// opening, shown modally over the main window, and shows the list as it was
// when it opened.
//
// Keyboard: the arrows choose a row, Enter or Space opens it, the context
// menu key or Shift+F10 opens the menu for it, Esc closes the window.
#include <functional>
#include <string>

#include "controls/DpiPicture.h"
#include "controls/Form.h"
#include "controls/QuelFrame.h"
#include "controls/QuelListView.h"
#include "controls/QuelPopupMenu.h"
#include "forum/UTipItem.h"

namespace omk {

class MyQuestions;
class TQuestionHost;
class TFrmTip;

// The list of the window: the rows of TFrmTip with their title hover, the
// hand cursor over a title and the context menu by mouse and keyboard.
class TTipList : public TQuelListView {
 public:
  TTipList(TFrmTip& form, TWinControl* parent, std::wstring name);
  AccessibleInfo AccessibleSelf() const override;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  TFrmTip& form_;
};

class TFrmTip : public TForm {
 public:
  // questions: the main window's list, which the window shows and removes
  // from; token: the assistance sign-in token (empty: none), added to the
  // assistance entry's address when it is opened.
  TFrmTip(TQuestionHost& host, MyQuestions& questions, std::wstring token);

  // Translates the window, centres it on the main window and shows it
  // modally; returns when it closes.
  int Execute();
  // Called once the window is on screen, before it waits for the user.
  std::function<void(TFrmTip&)> OnShown;

  // --- Design ---
  TQuelFrame fxfrm1{this, L"fxfrm1"};
  TTipList lv{*this, this, L"lv"};
  TQuelPopupMenu pmtip{this, L"pmtip"};
  // The answer mark and the picture of the empty list.
  DpiPicture AnswerMark, EmptyPicture;

  // --- Handlers ---
  void lvDrawItem(TCanvas32& canvas, const TListItem& item, RECT rect, unsigned state);
  void lvDrawEmpty(TCanvas32& canvas, RECT client);
  // The pointer at pt (list pixels): hovers the row whose title is there.
  void lvMouseMove(POINT pt);
  void lvMouseLeave();
  void lvItemClick(int index);
  // The menu for row (-1: none) at a screen point.
  void pmtipPopup(int row, POINT screen);
  void pmDelTipClick();

  // The row whose title the pointer is over, or -1.
  int HoverRow() const { return hoverRow_; }
  // The record of a row while the main window's list still holds it, else null.
  TTipItem* RowRecord(int row) const;
  // While the list handles a left-button release: a click then opens a row
  // only when its title is under the pointer.
  void MouseRelease(bool releasing);

 private:
  void FillRows();
  void OpenRow(int row);
  // What a screen reader says for a row.
  std::wstring RowText(const TTipItem& item) const;
  std::wstring DateText(double date) const;
  std::wstring RepliesText(const TTipItem& item) const;
  // The row background of a state (0 plain, 1 under the pointer, 2 selected) at the list's DPI.
  const Bitmap32& RowBackground(int state, int width, int height);

  TQuestionHost& host_;
  MyQuestions& questions_;
  std::wstring token_;
  int hoverRow_ = -1;
  int menuRow_ = -1;
  bool mouseRelease_ = false;
  // Row backgrounds made for the present row size and DPI.
  Bitmap32 rowBackgrounds_[3];
  int rowDpi_ = 0;
};

}  // namespace omk
