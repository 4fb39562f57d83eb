#pragma once
// TFrmSubmit: the question form, page 4 of the main window. The user
// describes a problem the program cannot repair, may add a screenshot (a
// picture file, or a region of the screen from the capture window) and the
// system report, and posts it to the help forum; the post signs the user up
// there on the fly. A posted topic joins My questions and the submitted page
// (page 6) shows its address.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "controls/Bitmap32.h"
#include "controls/Form.h"
#include "controls/GraphicControl.h"
#include "controls/NativeControl.h"
#include "controls/QuelBusyIndicator.h"
#include "controls/QuelButton.h"
#include "controls/QuelLabel.h"
#include "controls/QuelPanel.h"
#include "controls/Timer.h"

namespace omk {

class TQuestionHost;
class TQuestionDialog;
class TFrmSubmit;

// Posted to the page by the password re-entry dialog: Submit runs again.
constexpr UINT WM_RESUBMIT = WM_USER + 1009;
// Id of the global hot key Ctrl+Alt+A.
constexpr int kCaptureHotKeyId = 0x4F41;

// The screenshot's preview: the thumbnail, the picture file's name and the
// picture's size, in a 340 x 46 area.
class TShotPreview : public TQuelUIGraphicControl {
 public:
  TShotPreview(TWinControl* parent, std::wstring name, const TFrmSubmit& page);
  ComponentKind Kind() const override { return ComponentKind::Image; }
  std::wstring AccessibleName() const override;
  // Where the thumbnail was drawn at the last paint (pixels, empty: none).
  RECT ThumbRect() const { return thumb_; }

 protected:
  void PaintContent(TCanvas32& buffer) override;

 private:
  const TFrmSubmit& page_;
  RECT thumb_{};
};

class TFrmSubmit : public TForm {
 public:
  // parentPanel: the main window's work panel; owner: the main window.
  TFrmSubmit(TQuestionHost& host, TWinControl* parentPanel, TComponent* owner);
  ~TFrmSubmit() override;

  // --- State ---
  Bitmap32 Screenshot;        // empty: no screenshot
  std::wstring ImageName;     // MD5 digest of the screenshot's source, 32 hex digits
  std::wstring ImagePath;     // data folder, ImageName, ".png"
  std::wstring DisplayName;   // file name of the last picture chosen with "Select image"
  bool DuplicateGuard = false;
  bool PasswordGenerated = false;
  std::wstring StoreDirectory;
  int TopicId = 0;
  // A post or upload is under way (Submit disabled, the waiting hint up).
  bool Waiting() const { return waiting_; }

  // The capture window's entry: region becomes the screenshot, its PNG copy
  // saved in the data folder under its digest. Errors end it silently.
  void SetScreenshot(const Bitmap32& region);
  void SetScreenshot(HBITMAP region);
  // "Select image" after the dialog: the picture file at path becomes the
  // screenshot. False when it could not be loaded (the user was told).
  bool UseImageFile(const std::wstring& path);
  void RemoveScreenshot();
  // Applies the current language without resetting the boxes.
  void Retranslate();

  // --- Design ---
  TQuelLabel lblhint{this, L"lblhint"};
  TQuelLabel lbldesc{this, L"lbldesc"};
  TQuelMemo mmo1{this, L"mmo1"};
  TQuelLabel lbluser{this, L"lbluser"};
  TQuelEdit edtuser{this, L"edtuser"};
  TQuelLabel lblemail{this, L"lblemail"};
  TQuelEdit edtemail{this, L"edtemail"};
  TQuelLabel lbltitle{this, L"lbltitle"};
  TQuelEdit edttitle{this, L"edttitle"};
  TQuelLabel lblshot{this, L"lblshot"};
  TShotPreview imgshot{this, L"imgshot", *this};
  TQuelLabel lbldelete{this, L"lbldelete"};
  TQuelButton btnselect{this, L"btnselect"};
  TQuelButton btncatch{this, L"btncatch"};
  TQuelCheckBox cksysinfo{this, L"cksysinfo"};
  TQuelLabel lblsubmit{this, L"lblsubmit"};
  TQuelPanel pnlbottom{this, L"pnlbottom"};
  TQuelButton btnback{&pnlbottom, L"btnback"};
  TQuelButton btnsubmit{&pnlbottom, L"btnsubmit"};
  TQuelBusyIndicator whint1{this, L"whint1"};
  // Ends a wait that neither a reply nor an error has ended.
  TTimer tmrtimeout{this, L"tmrtimeout", 30000};

  // --- Handlers ---
  void btnselectClick();
  void btncatchClick();
  void btnsubmitClick();
  void btnbackClick();
  void lbldeleteClick();
  void tmrtimeoutTimer();

  // Seams for tests: the open-picture dialog (answers the chosen path, empty
  // when cancelled), and each dialog of the page once it is on screen.
  std::function<std::wstring(HWND owner)> ChoosePictureFile;
  std::function<void(TQuestionDialog&)> OnDialogShown;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void PageShow();
  void Submit();
  void StartWait();
  void EndWait();
  void PostDone(int attempt, bool failed, const std::wstring& reply);
  void UploadDone(int attempt, bool failed, const std::wstring& reply);
  void Finish();
  void AskAgainForPassword();
  void Inform(const wchar_t* key, const wchar_t* english);
  void Fail(const wchar_t* key, const wchar_t* english);
  // Saves Screenshot as ImagePath (from ImageName) and shows it.
  bool KeepScreenshot();
  void PlaceDeleteLink();
  bool CurrentAttempt(int attempt, const wchar_t* what) const;

  TQuestionHost& host_;
  bool waiting_ = false;
  bool resetting_ = false;  // the page empties its boxes
  int attempt_ = 0;
  bool hotKey_ = false;
  // Shared with running requests, which may end after the page.
  std::shared_ptr<TFrmSubmit*> self_ = std::make_shared<TFrmSubmit*>(this);
};

}  // namespace omk
