#pragma once
// Data built into the program as resources.
#include <string>

namespace omk {

// The bytes of a resource of the program file; false when it is missing.
bool ReadResourceBytes(const std::wstring& name, const std::wstring& type, std::string& bytes);
// Writes the resource's bytes to path as a whole (a failure leaves the file
// that was there, never half of the new one) and answers whether it was
// written.
bool ExtractResourceFile(const std::wstring& name, const std::wstring& type, const std::wstring& path);

}  // namespace omk
