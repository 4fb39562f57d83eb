#pragma once
// Switching a network adapter off and on through WMI's Win32_NetworkAdapter
// (its Disable and Enable methods). WMI runs the change in its own provider
// process, so it works from this 32-bit program on 64-bit Windows, where the
// device installer refuses a property change to a 32-bit process
// (ERROR_IN_WOW64). Behind an interface: Wine's WMI lacks those methods, so
// tests use a stand-in.
#include <string>

namespace omk {

class NetworkAdapterSwitch {
 public:
  virtual ~NetworkAdapterSwitch() = default;
  // Disables (enabled false) or enables the adapter whose Plug and Play
  // device instance identifier is instanceId; true when WMI found it and the
  // method answered 0.
  virtual bool SetEnabled(const std::wstring& instanceId, bool enabled) = 0;
};

// The one that works through WMI, or the stand-in a test set.
NetworkAdapterSwitch& CurrentNetworkAdapterSwitch();
// null restores the WMI one. The stand-in is kept, not owned.
void SetNetworkAdapterSwitchForTest(NetworkAdapterSwitch* adapterSwitch);

// A text as a WQL string literal between single quotes: backslashes and
// quotes escaped.
std::wstring WqlQuoted(const std::wstring& text);

}  // namespace omk
