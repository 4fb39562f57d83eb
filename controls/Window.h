#pragma once
// The thin base of every window of the program. Its one window procedure
// binds the object to its handle at WM_NCCREATE and from then on hands
// every message to HandleMessage; an exception never leaves it.
#include <windows.h>

namespace omk {

class Window {
 public:
  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND Handle() const { return hwnd_; }
  // The object bound to hwnd, or null for a window of another kind.
  static Window* FromHandle(HWND hwnd);

 protected:
  // Creates the window of our own class. False when creation failed.
  // With dropShadow, the window's class casts the system's drop shadow
  // (top-level windows only). className, when given, is the window class to
  // register and use instead of ours, for windows other programs look for
  // by class.
  bool CreateHandle(DWORD exStyle, DWORD style, const wchar_t* title, int x, int y, int width, int height,
                    HWND parent, bool dropShadow = false, const wchar_t* className = nullptr);
  void DestroyHandle();
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // Called after WM_NCDESTROY, once the handle is gone.
  virtual void HandleDestroyed() {}

 private:
  static LRESULT CALLBACK Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  HWND hwnd_ = nullptr;
};

}  // namespace omk
