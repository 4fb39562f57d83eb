#pragma once
// The application/x-www-form-urlencoded body of a POST request, as the HTML
// standard serialises it: a blank becomes "+", A-Z, a-z, 0-9 and "*-._" stay,
// every other byte of the UTF-8 text becomes "%" and two upper-case hex digits
// (so a line break goes out as %0D%0A). Fields keep the order they are given in.
#include <string>
#include <string_view>
#include <vector>

namespace omk {

// One form field; name and value are UTF-8.
struct FormField {
  std::string name;
  std::string value;
};

// Encodes one name or value.
std::string FormUrlEncode(std::string_view utf8);

// "name=value" pairs, each side encoded, joined with "&". Empty for no fields.
std::string EncodeFormBody(const std::vector<FormField>& fields);

}  // namespace omk
