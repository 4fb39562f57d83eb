// What the installer's windows show, seen from another process: for every
// visible top-level window whose title holds the given text, one line with
// its title and then one line per visible child window, indented: the
// child's control id, class, 1 when it is enabled (0 when not) and text,
// separated by tabs. UTF-8 on standard output.
//
//   window_texts.exe <part of a title>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::wstring Text(HWND window) {
  wchar_t buffer[1024] = {};
  // WM_GETTEXT reaches into another process's controls, which GetWindowText does not.
  SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, nullptr);
  std::wstring text = buffer;
  for (wchar_t& c : text)
    if (c == L'\r' || c == L'\n') c = L' ';
  return text;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
  if (!IsWindowVisible(child)) return TRUE;
  wchar_t window_class[256] = {};
  GetClassNameW(child, window_class, 256);
  std::printf("  %d\t%s\t%d\t%s\n", GetDlgCtrlID(child), Utf8(window_class).c_str(), IsWindowEnabled(child) ? 1 : 0,
              Utf8(Text(child)).c_str());
  return TRUE;
}

BOOL CALLBACK PrintTopLevel(HWND window, LPARAM wanted) {
  if (!IsWindowVisible(window)) return TRUE;
  std::wstring title = Text(window);
  if (title.find(reinterpret_cast<const wchar_t*>(wanted)) == std::wstring::npos) return TRUE;
  std::printf("%s\n", Utf8(title).c_str());
  EnumChildWindows(window, PrintChild, 0);
  return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  EnumWindows(PrintTopLevel, reinterpret_cast<LPARAM>(argv[1]));
  std::fflush(stdout);
  return 0;
}
