/*
 * Creates the shell's user-interface helper in process and calls AddFavorite with the address and
 * an empty title, freeing both strings afterwards.
 */
#include "platform/win/Favorites.h"

#include <windows.h>
#include <exdisp.h>
#include <oleauto.h>

#include "platform/win/Handles.h"

namespace omk {

bool AddToFavorites(const std::wstring& address) {
  if (address.empty()) return false;
  ComInit com;
  static const CLSID kShellUiHelper = {0x64AB4BB7, 0x111E, 0x11D1, {0x8F, 0x79, 0x00, 0xC0, 0x4F, 0xC2, 0xFB, 0xE1}};
  static const IID kIShellUiHelper = {0x729FE2F8, 0x1EA8, 0x11D1, {0x8F, 0x85, 0x00, 0xC0, 0x4F, 0xC2, 0xFB, 0xE1}};
  // Declared after com, so it is released before COM is uninitialised at return.
  ComPtr<IShellUIHelper> helper;
  if (FAILED(CoCreateInstance(kShellUiHelper, nullptr, CLSCTX_INPROC_SERVER, kIShellUiHelper,
                              reinterpret_cast<void**>(helper.Put()))) ||
      !helper)
    return false;
  BSTR url = SysAllocString(address.c_str());
  VARIANT title;
  VariantInit(&title);
  title.vt = VT_BSTR;
  title.bstrVal = SysAllocString(L"");
  // If either string could not be allocated, the helper is not called and E_OUTOFMEMORY is
  // reported.
  HRESULT hr = url && title.bstrVal ? helper->AddFavorite(url, &title) : E_OUTOFMEMORY;
  VariantClear(&title);
  SysFreeString(url);
  return SUCCEEDED(hr);
}

}  // namespace omk
