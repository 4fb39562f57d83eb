#pragma once
// Reading an application/x-www-form-urlencoded body or query, written apart
// from the programs' own encoder so that the two check each other.
#include <string>
#include <utility>
#include <vector>

namespace omk::dev {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Splits at "&", then at the first "="; "+" is a blank and "%XY" a byte.
// A "%" without two hexadecimal digits stays as it is. Empty pieces are skipped.
FormFields DecodeForm(const std::string& body);

// The first value of name; def when the field is absent.
std::string FieldValue(const FormFields& fields, const std::string& name, const std::string& def = {});
bool HasField(const FormFields& fields, const std::string& name);

}  // namespace omk::dev
