#pragma once
// The table of named folders and environment values that repairs write in
// paths as "%NAME%" (for example "%Local_Appdata%\IconCache.db").
#include <string>
#include <vector>

namespace omk {

struct TEnvironmentStringRec {
  std::wstring Name;
  std::wstring Value;
};

class TEnvironmentStrings {
 public:
  // Adds a record unless a record of that name (letter case ignored) is
  // already there: the first value wins. Returns whether it was added.
  bool Add(const std::wstring& name, const std::wstring& value);
  // The value of a name, letter case ignored; empty when absent.
  std::wstring ValueOf(const std::wstring& name) const;
  const std::vector<TEnvironmentStringRec>& Records() const { return records_; }
  // Replaces, record by record in list order, every "%NAME%" (letter case
  // ignored) by the record's value; other text stays as it is.
  std::wstring Expand(const std::wstring& text) const;

 private:
  std::vector<TEnvironmentStringRec> records_;
};

// The name of a shell folder number (CSIDL) from 0 to 60, without "CSIDL_";
// empty for the numbers that have none.
std::wstring ShellFolderName(int csidl);

}  // namespace omk
