/*
 * Accepts a name only if it is 1 to 200 characters of letters, digits, dot, underscore or hyphen,
 * excluding "." and "..".
 */
#include "devserver/PlainName.h"

namespace omk::dev {

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  return name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") ==
         std::string::npos;
}

}  // namespace omk::dev
