/*
 * Implements the adapter switch through WMI. It connects to ROOT\CIMV2, looks up the
 * Win32_NetworkAdapter whose PNPDeviceID matches, and calls its Enable or Disable method
 * semisynchronously, waiting at most kWmiLimitMs at each wait. CurrentNetworkAdapterSwitch hands
 * out one process-wide WMI switch unless a test set a replacement. WqlQuoted builds the literal
 * used in the lookup query.
 */
#include "repair/NetworkAdapterSwitch.h"

#include <windows.h>
#include <wbemidl.h>

#include "platform/DiagnosticLog.h"
#include "platform/win/Handles.h"

namespace omk {
namespace {

// The longest the repair waits for WMI to find an adapter or to switch it.
constexpr long kWmiLimitMs = 60000;

// A VARIANT cleared when it goes.
struct Variant {
  // Copying is deleted so that each VARIANT is cleared exactly once.
  Variant() { VariantInit(&value); }
  ~Variant() { VariantClear(&value); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  VARIANT value;
};

// A BSTR freed when it goes.
struct Bstr {
  // The explicit length keeps the whole text, embedded nulls included.
  explicit Bstr(const std::wstring& text) : value(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Bstr() { SysFreeString(value); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR value;
};

// Applied to every proxy in turn (services, enumerator, call result), since each one carries its
// own security settings.
bool SetCallBlanket(IUnknown* proxy) {
  return SUCCEEDED(CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                                     RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE));
}

// Connects to the local machine with the caller's own credentials; any failure gives an empty
// pointer.
ComPtr<IWbemServices> ConnectCimv2() {
  ComPtr<IWbemLocator> locator;
  if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                              reinterpret_cast<void**>(locator.Put()))))
    return {};
  ComPtr<IWbemServices> services;
  Bstr space(L"ROOT\\CIMV2");
  if (FAILED(locator->ConnectServer(space.value, nullptr, nullptr, nullptr, 0, nullptr, nullptr, services.Put())) ||
      !SetCallBlanket(services.Get()))
    return {};
  return services;
}

// The object path of the adapter with this device instance identifier; empty
// when there is none.
std::wstring AdapterPath(IWbemServices* services, const std::wstring& instanceId) {
  Bstr language(L"WQL");
  // The identifier is quoted, so a device instance like PCI\VEN_1 goes into the query as
  // 'PCI\\VEN_1'.
  Bstr query(L"SELECT DeviceID FROM Win32_NetworkAdapter WHERE PNPDeviceID = " + WqlQuoted(instanceId));
  ComPtr<IEnumWbemClassObject> found;
  if (FAILED(services->ExecQuery(language.value, query.value, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                 nullptr, found.Put())) ||
      !SetCallBlanket(found.Get()))
    return {};
  ComPtr<IWbemClassObject> adapter;
  ULONG count = 0;
  // Waits at most kWmiLimitMs for the first match. A timeout or an empty result gives an empty
  // path, and only the first adapter found is used.
  if (found->Next(kWmiLimitMs, 1, adapter.Put(), &count) != WBEM_S_NO_ERROR || count != 1) return {};
  Variant path;
  // __PATH is the full object path that ExecMethod needs to address this adapter.
  if (FAILED(adapter->Get(L"__PATH", 0, &path.value, nullptr, nullptr)) || path.value.vt != VT_BSTR) return {};
  return path.value.bstrVal ? std::wstring(path.value.bstrVal) : std::wstring();
}

class WmiAdapterSwitch : public NetworkAdapterSwitch {
 public:
  bool SetEnabled(const std::wstring& instanceId, bool enabled) override {
    // COM is set up multithreaded for this call only; when ComInit reports failure, nothing is
    // tried.
    ComInit com(COINIT_MULTITHREADED);
    if (!com.Ok()) return false;
    ComPtr<IWbemServices> services = ConnectCimv2();
    if (!services) return false;
    const std::wstring path = AdapterPath(services.Get(), instanceId);
    if (path.empty()) return false;
    Bstr object(path), method(enabled ? L"Enable" : L"Disable");
    // Semisynchronous, so that the wait for the answer has a limit.
    ComPtr<IWbemCallResult> call;
    HRESULT hr = services->ExecMethod(object.value, method.value, WBEM_FLAG_RETURN_IMMEDIATELY, nullptr, nullptr,
                                      nullptr, call.Put());
    ComPtr<IWbemClassObject> out;
    if (SUCCEEDED(hr) && call) {
      SetCallBlanket(call.Get());
      // Waits at most kWmiLimitMs for the method's result. On a timeout hr is not WBEM_S_NO_ERROR,
      // so the failure is logged below.
      hr = call->GetResultObject(kWmiLimitMs, out.Put());
    }
    if (hr != WBEM_S_NO_ERROR || !out) {
      LogDiagnostic(L"network adapter", path + L"." + method.value + L" failed: " + std::to_wstring(hr));
      return false;
    }
    Variant result;
    if (FAILED(out->Get(L"ReturnValue", 0, &result.value, nullptr, nullptr))) return false;
    // The return value is converted in place to a 32-bit integer, so whatever integer type the
    // provider answers can be compared with 0.
    if (FAILED(VariantChangeType(&result.value, &result.value, 0, VT_I4))) return false;
    if (result.value.lVal != 0)
      LogDiagnostic(L"network adapter", path + L"." + method.value + L" answered " + std::to_wstring(result.value.lVal));
    return result.value.lVal == 0;
  }
};

// A static pointer, not owned, shared by CurrentNetworkAdapterSwitch and
// SetNetworkAdapterSwitchForTest.
NetworkAdapterSwitch*& Replacement() {
  static NetworkAdapterSwitch* adapterSwitch = nullptr;
  return adapterSwitch;
}

}  // namespace

// The WMI switch is built on first use and lives until the process ends.
NetworkAdapterSwitch& CurrentNetworkAdapterSwitch() {
  static WmiAdapterSwitch wmi;
  return Replacement() ? *Replacement() : wmi;
}

void SetNetworkAdapterSwitchForTest(NetworkAdapterSwitch* adapterSwitch) { Replacement() = adapterSwitch; }

// Every backslash and quote gets a backslash before it, so a'b becomes 'a\'b'.
std::wstring WqlQuoted(const std::wstring& text) {
  std::wstring quoted = L"'";
  for (const wchar_t c : text) {
    if (c == L'\\' || c == L'\'') quoted += L'\\';
    quoted += c;
  }
  return quoted + L"'";
}

}  // namespace omk
