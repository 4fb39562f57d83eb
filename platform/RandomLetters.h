#pragma once
#include <string>

namespace omk {

// count random letters "a" to "z"; empty for a count of 0 or less.
std::wstring RandomLetters(int count);

}  // namespace omk
