#pragma once
// TQuelBusyIndicator: the borderless, layered, animated window shown
// modally while long work runs on a worker thread. The user cannot close
// it: it closes only on WM_CLOSE whose second parameter is 12345 (the
// worker's message), and ShowModal answers that message's first parameter.
// A WM_CLOSE posted after Prepare and before ShowModal waits in the queue.
#include <memory>
#include <string>

#include "controls/Component.h"
#include "controls/Font.h"

namespace omk {

class TQuelBusyIndicator : public TComponent {
 public:
  static constexpr LPARAM kCloseCode = 12345;

  TQuelBusyIndicator(TComponent* owner, std::wstring name);
  ~TQuelBusyIndicator() override;
  ComponentKind Kind() const override { return ComponentKind::HintWindow; }

  // Creates the window (hidden) with its text and answers its handle, the
  // target of the worker's WM_CLOSE; null when it cannot be created.
  HWND Prepare(const std::wstring& text);
  // Shows the window centred on owner (or the screen) and waits for the
  // closing message; answers its first parameter, or -1 without a window.
  int ShowModal(HWND owner = nullptr);
  // Shows the prepared window centred on owner without waiting (a floating
  // hint while work goes on); Hide takes it away. False without a window.
  bool Show(HWND owner = nullptr);
  void Hide();
  bool Showing() const;
  HWND Handle() const;
  const std::wstring& Text() const { return text_; }
  TFont Font;
  // The animation's frame (advances every tick, 12 frames).
  int Frame() const;
  void Tick();

 private:
  class Window;
  std::unique_ptr<Window> window_;
  std::wstring text_;
};

}  // namespace omk
