#pragma once
// A name that stays inside the folder it is joined to: letters, digits, ".",
// "-" and "_", not "." or "..", at most 200 characters. Every name from a
// request that becomes part of a path must be one.
#include <string>

namespace omk::dev {

bool IsPlainName(const std::string& name);

}  // namespace omk::dev
