#pragma once
// What the About box and the Like It window need from the main window: its
// translations, the window translation routine, the window they are centred
// on, the product web site and the version text.
#include <windows.h>

#include <string>

namespace omk {

class TForm;

class TOnlineHost {
 public:
  virtual ~TOnlineHost() = default;
  // The text of key in section of the current language, or english.
  virtual std::wstring Text(const std::wstring& section, const std::wstring& key,
                            const std::wstring& english) const = 0;
  // The window translation routine (the language's font, the captions of
  // buttons and labels by form name, and with imageHints the images' hints).
  virtual void TranslateWindow(TForm& window, const std::wstring& formName, bool imageHints) = 0;
  virtual HWND MainHandle() const = 0;
  // The product web site, no trailing "/".
  virtual std::wstring WebSite() const = 0;
  // The main program's version text ("1.46.65" for file version 1.4.6.65).
  virtual std::wstring VersionText() const = 0;
};

}  // namespace omk
