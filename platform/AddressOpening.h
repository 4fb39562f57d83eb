#pragma once
// How an address or file is handed to the shell.
#include <string>

namespace omk {

struct AddressOpening {
  std::wstring File;        // what the shell opens with the verb "open"
  std::wstring Parameters;  // empty, or the address given to the browser
};

// On Windows 8 and later a text that contains "http" is opened by the
// classic browser with the text as its parameter (quoted, so that it stays
// one argument); anything else is opened as it is. Blank text gives an empty
// File: nothing to open.
AddressOpening ChooseAddressOpening(const std::wstring& text, bool isWin8OrLater);

// Whether text is an http or https address; only those are opened when they
// come from outside the program (server replies, documents, web pages).
bool IsWebAddress(const std::wstring& text);

}  // namespace omk
