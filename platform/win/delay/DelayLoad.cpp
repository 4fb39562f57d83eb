// The resolver behind the stubs of the libraries loaded when first used
// (DelayedImports.txt, make_delay_stubs.py): a program links these libraries
// without loading them at its start, and the first call of one of their
// functions loads the library from the system folder and puts the function's
// address in its slot for every later call.
#include <windows.h>

#include <string>

namespace {

// True when the program's manifest (its activation context) names the
// library: the common controls of version 6 live in the side-by-side store,
// not in the system folder, and the loader finds them only by their name.
bool RedirectedByManifest(const wchar_t* name) {
  ACTCTX_SECTION_KEYED_DATA data{};
  data.cbSize = sizeof(data);
  return FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION, name, &data) != FALSE;
}

HMODULE LoadFromSystemFolder(const char* dll) {
  std::wstring name;
  for (const char* c = dll; *c; ++c) name += static_cast<wchar_t>(static_cast<unsigned char>(*c));
  // The manifest's choice comes before any folder, as for a library linked
  // at the start.
  if (RedirectedByManifest(name.c_str())) return LoadLibraryW(name.c_str());
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  // Only from the system folder, never from the program's or the current
  // folder, where someone else may have put a library of that name.
  return LoadLibraryW((std::wstring(folder, length) + L'\\' + name).c_str());
}

}  // namespace

// Called by a function's stub on its first call: answers the function's
// address after storing it in *slot, or fail (a stub that returns 0) with the
// last error ERROR_MOD_NOT_FOUND or ERROR_PROC_NOT_FOUND, trying again at the
// next call. On success the last
// error is what the caller had set, as when the function is called directly.
extern "C" void* __stdcall omk_delay_resolve(const char* dll, const char* name, void** slot, void* fail) {
  const DWORD callers_error = GetLastError();
  const HMODULE module = LoadFromSystemFolder(dll);
  void* address = module ? reinterpret_cast<void*>(GetProcAddress(module, name)) : nullptr;
  if (!address) {
    // The slot keeps the resolver: every call then says why it failed.
    SetLastError(module ? ERROR_PROC_NOT_FOUND : ERROR_MOD_NOT_FOUND);
    return fail;
  }
  InterlockedExchangePointer(slot, address);
  SetLastError(callers_error);
  return address;
}
