#pragma once
#include <string>

namespace omk {

// MD5 digest of a file's bytes as 32 lower-case hexadecimal digits; empty
// when the file cannot be read.
std::string Md5FileHex(const std::wstring& path);

}  // namespace omk
