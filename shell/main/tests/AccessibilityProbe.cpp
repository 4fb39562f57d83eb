// What a screen reader finds in a window, seen from another process: the
// probe walks the window's accessible tree from its client object with
// AccessibleChildren, as screen readers walk it, and writes one line per
// object or element: depth, role, state (hex) and name, separated by tabs,
// in UTF-16 to the file given.
//
//   accessibility_probe.exe <window handle, decimal> <output file>
//
// It starts at the client object (OBJID_CLIENT): Wine's window object
// (OBJID_WINDOW) lists no children at all, so a walk from it ends at once
// there, whatever the program does.
#include <windows.h>
#include <oleacc.h>

#include <cwchar>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/Handles.h"

namespace {

std::wstring Name(IAccessible* acc, const VARIANT& id) {
  BSTR b = nullptr;
  std::wstring s;
  if (SUCCEEDED(acc->get_accName(id, &b)) && b) s.assign(b, SysStringLen(b));
  SysFreeString(b);
  for (wchar_t& c : s)
    if (c == L'\t' || c == L'\r' || c == L'\n') c = L' ';
  return s;
}

long Number(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*), IAccessible* acc, const VARIANT& id) {
  VARIANT v;
  VariantInit(&v);
  if (FAILED((acc->*get)(id, &v)) || v.vt != VT_I4) return -1;
  return v.lVal;
}

void Line(std::wstring& out, int depth, IAccessible* acc, const VARIANT& id) {
  wchar_t head[64];
  swprintf(head, 64, L"%d\t%ld\t%lx\t", depth, Number(&IAccessible::get_accRole, acc, id),
           static_cast<unsigned long>(Number(&IAccessible::get_accState, acc, id)));
  out += head + Name(acc, id) + L"\n";
}

void Walk(IAccessible* acc, int depth, std::wstring& out) {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  Line(out, depth, acc, self);
  long count = 0;
  if (depth > 12 || FAILED(acc->get_accChildCount(&count)) || count <= 0) return;
  std::vector<VARIANT> kids(static_cast<size_t>(count));
  long got = 0;
  if (FAILED(AccessibleChildren(acc, 0, count, kids.data(), &got))) return;
  for (long i = 0; i < got; ++i) {
    VARIANT& kid = kids[static_cast<size_t>(i)];
    if (kid.vt == VT_DISPATCH && kid.pdispVal) {
      omk::ComPtr<IAccessible> child;
      if (SUCCEEDED(kid.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(child.Put()))))
        Walk(child.Get(), depth + 1, out);
    } else if (kid.vt == VT_I4) {
      Line(out, depth + 1, acc, kid);
    }
    VariantClear(&kid);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 2;
  omk::ComInit com;
  HWND window = reinterpret_cast<HWND>(static_cast<INT_PTR>(std::wcstoll(argv[1], nullptr, 10)));
  omk::ComPtr<IAccessible> top;
  if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(top.Put()))))
    return 1;
  std::wstring out = L"\xFEFF";
  Walk(top.Get(), 0, out);
  HANDLE file = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 3;
  DWORD written = 0;
  BOOL ok = WriteFile(file, out.data(), static_cast<DWORD>(out.size() * sizeof(wchar_t)), &written, nullptr);
  CloseHandle(file);
  return ok ? 0 : 3;
}
