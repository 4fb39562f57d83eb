#pragma once
// The built-in catalogue of issues, in INI form: sections "PCIssue0" to
// "PCIssue17" in the order of the home page.
#include <string>

namespace omk {

// The catalogue text. helpForum is the help forum's base address (no
// trailing "/") put in front of the forum guides; empty means the default.
std::wstring IssueCatalogueText(const std::wstring& helpForum = std::wstring());

}  // namespace omk
