#include "platform/AddressOpening.h"

#include "platform/TextCase.h"

namespace omk {

AddressOpening ChooseAddressOpening(const std::wstring& text, bool isWin8OrLater) {
  if (TrimText(text).empty()) return {};
  if (isWin8OrLater && ContainsNoCase(text, L"http")) {
    // A quote inside would end the argument early; in an address it is %22.
    std::wstring quoted = L"\"";
    for (wchar_t c : text) {
      if (c == L'"')
        quoted += L"%22";
      else
        quoted += c;
    }
    // Backslashes before the closing quote would escape it.
    size_t slashes = 0;
    while (slashes < text.size() && text[text.size() - 1 - slashes] == L'\\') ++slashes;
    quoted.append(slashes, L'\\');
    quoted += L'"';
    return {L"IExplore.EXE", quoted};
  }
  return {text, L""};
}

bool IsWebAddress(const std::wstring& text) {
  const std::wstring lower = FoldCase(TrimText(text));
  auto hasHost = [&](size_t schemeLength) { return lower.size() > schemeLength; };
  if (lower.rfind(L"http://", 0) == 0) return hasHost(7);
  if (lower.rfind(L"https://", 0) == 0) return hasHost(8);
  return false;
}

}  // namespace omk
