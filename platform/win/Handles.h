/*
 * UniqueResource holds one value of type T and asks its Traits for the invalid value, the validity
 * test and the close call, so each alias below differs only in those three. Reset, Put and the
 * destructor close through Traits, while Release, which the moves also use, hands the value on
 * without closing it. WindowDc and SelectedObject undo GetDC and SelectObject in their
 * destructors, ComPtr counts COM references, and ComInit pairs CoInitializeEx with CoUninitialize.
 */
#pragma once
// Small RAII holders, one per kind of Windows handle. Each closes its handle
// exactly once; moving transfers ownership; a holder of the invalid value
// closes nothing.
#include <windows.h>
#include <winsvc.h>

#include <utility>

namespace omk {

template <typename T, typename Traits>
class UniqueResource {
 public:
  UniqueResource() = default;
  explicit UniqueResource(T value) : value_(value) {}
  ~UniqueResource() { Reset(); }
  UniqueResource(const UniqueResource&) = delete;
  UniqueResource& operator=(const UniqueResource&) = delete;
  // The source is left holding the invalid value, so only this holder closes it.
  UniqueResource(UniqueResource&& other) noexcept : value_(other.Release()) {}
  UniqueResource& operator=(UniqueResource&& other) noexcept {
    // The value held now is closed before the other's value is taken.
    if (this != &other) Reset(other.Release());
    return *this;
  }

  T Get() const { return value_; }
  bool Valid() const { return Traits::IsValid(value_); }
  explicit operator bool() const { return Valid(); }

  // Hands the handle over without closing it.
  T Release() {
    T v = value_;
    value_ = Traits::Invalid();
    return v;
  }
  // Closes the held value if it is valid, then stores value without checking it.
  void Reset(T value = Traits::Invalid()) {
    if (Traits::IsValid(value_)) Traits::Close(value_);
    value_ = value;
  }
  // For functions that fill in a handle: closes the old one first.
  T* Put() {
    Reset();
    return &value_;
  }

 private:
  T value_ = Traits::Invalid();
};

struct KernelHandleTraits {  // CreateFile and friends: both null and INVALID_HANDLE_VALUE are invalid
  static HANDLE Invalid() { return nullptr; }
  // So a holder built straight from a failed call of either style never calls CloseHandle.
  static bool IsValid(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
  static void Close(HANDLE h) { CloseHandle(h); }
};
struct RegKeyTraits {
  static HKEY Invalid() { return nullptr; }
  static bool IsValid(HKEY h) { return h != nullptr; }
  static void Close(HKEY h) { RegCloseKey(h); }
};
struct ServiceHandleTraits {
  static SC_HANDLE Invalid() { return nullptr; }
  static bool IsValid(SC_HANDLE h) { return h != nullptr; }
  static void Close(SC_HANDLE h) { CloseServiceHandle(h); }
};
struct ModuleTraits {
  static HMODULE Invalid() { return nullptr; }
  static bool IsValid(HMODULE h) { return h != nullptr; }
  static void Close(HMODULE h) { FreeLibrary(h); }
};
struct FindHandleTraits {
  static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
  // Null is rejected too, so a holder given null never calls FindClose.
  static bool IsValid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
  static void Close(HANDLE h) { FindClose(h); }
};
struct GdiObjectTraits {
  static HGDIOBJ Invalid() { return nullptr; }
  static bool IsValid(HGDIOBJ h) { return h != nullptr; }
  static void Close(HGDIOBJ h) { DeleteObject(h); }
};
struct MemoryDcTraits {  // from CreateCompatibleDC
  static HDC Invalid() { return nullptr; }
  static bool IsValid(HDC h) { return h != nullptr; }
  static void Close(HDC h) { DeleteDC(h); }
};
struct LocalMemoryTraits {
  static HLOCAL Invalid() { return nullptr; }
  static bool IsValid(HLOCAL h) { return h != nullptr; }
  static void Close(HLOCAL h) { LocalFree(h); }
};

struct WindowTraits {  // a window this program created and destroys itself
  static HWND Invalid() { return nullptr; }
  static bool IsValid(HWND h) { return h != nullptr; }
  // DestroyWindow only works from the thread that created the window, so such a holder must end on
  // that thread.
  static void Close(HWND h) { DestroyWindow(h); }
};

using UniqueHandle = UniqueResource<HANDLE, KernelHandleTraits>;
using UniqueRegKey = UniqueResource<HKEY, RegKeyTraits>;
using UniqueServiceHandle = UniqueResource<SC_HANDLE, ServiceHandleTraits>;
using UniqueModule = UniqueResource<HMODULE, ModuleTraits>;
using UniqueFindHandle = UniqueResource<HANDLE, FindHandleTraits>;
using UniqueGdiObject = UniqueResource<HGDIOBJ, GdiObjectTraits>;
using UniqueMemoryDc = UniqueResource<HDC, MemoryDcTraits>;
using UniqueLocalMemory = UniqueResource<HLOCAL, LocalMemoryTraits>;
using UniqueWindow = UniqueResource<HWND, WindowTraits>;

// A window DC from GetDC, released with its window.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
  ~WindowDc() {
    // GetDC can return null, and then nothing is released.
    if (dc_) ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// Selects an object into a DC for the holder's lifetime.
class SelectedObject {
 public:
  // Declare the object's holder before this one: locals end in reverse order, so the old object is
  // put back before the new one is deleted.
  SelectedObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(SelectObject(dc, obj)) {}
  ~SelectedObject() {
    // SelectObject returns null on failure, and then nothing is put back.
    if (old_) SelectObject(dc_, old_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// A COM interface pointer that releases its reference.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  // No AddRef here, unlike the copy constructor.
  explicit ComPtr(T* p) : p_(p) {}  // takes over one reference
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr& operator=(const ComPtr& o) {
    if (this != &o) {
      // AddRef comes before Reset so that assigning a pointer to the same object never drops its
      // last reference in between.
      if (o.p_) o.p_->AddRef();
      Reset();
      p_ = o.p_;
    }
    return *this;
  }
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& o) noexcept {
    if (this != &o) {
      Reset();
      p_ = std::exchange(o.p_, nullptr);
    }
    return *this;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  T** Put() {
    // Releases the held reference so that filling the pointer through an out-parameter does not
    // leak it.
    Reset();
    return &p_;
  }
  void Reset() {
    if (p_) {
      p_->Release();
      p_ = nullptr;
    }
  }
  template <typename U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> out;
    // The result code is dropped; out stays null when the interface is not supported, so callers
    // test it.
    if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(out.Put()));
    return out;
  }

 private:
  T* p_ = nullptr;
};

// CoInitializeEx for the holder's lifetime, balanced only when it succeeded.
class ComInit {
 public:
  // Apartment-threaded unless another model is asked for.
  explicit ComInit(DWORD model = COINIT_APARTMENTTHREADED) : hr_(CoInitializeEx(nullptr, model)) {}
  ~ComInit() {
    // S_FALSE, returned when the thread already had COM, also counts as success and is balanced
    // here.
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComInit(const ComInit&) = delete;
  ComInit& operator=(const ComInit&) = delete;
  // RPC_E_CHANGED_MODE means COM already runs on this thread under another model: usable, but not
  // balanced by CoUninitialize.
  bool Ok() const { return SUCCEEDED(hr_) || hr_ == RPC_E_CHANGED_MODE; }

 private:
  HRESULT hr_;
};

}  // namespace omk
