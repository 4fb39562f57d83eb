#pragma once
// What the question form checks before it posts, and the texts it sends,
// apart from the window so that every rule can be tested with given entries.
#include <string>
#include <vector>

namespace omk {

// Leading and trailing characters up to the blank (controls included) removed.
std::wstring TrimEntry(const std::wstring& text);

// A forum user name: only A to Z, a to z, 0 to 9, "-", "." and "_" (not empty).
bool IsForumUserName(const std::wstring& name);
// The forum's e-mail rule: a case-insensitive search anywhere in the text
// for kForumEmailPattern.
extern const wchar_t kForumEmailPattern[];
bool IsForumEmail(const std::wstring& email);

// The entries in the boxes, as typed.
struct TSubmitEntries {
  std::wstring user, email, title, description;
};

// The first check that fails, in the order the form runs them; Ok when all pass.
enum class TSubmitCheck { Ok, EmptyName, WrongName, EmptyEmail, InvalidEmail, EmptyTitle, EmptyDesc };
TSubmitCheck CheckSubmitEntries(const TSubmitEntries& entries);

// The message of a failed check: its key in section "Message" and the
// English default ("Name Empty" ...). Empty for Ok.
struct TMessageText {
  const wchar_t* key;
  const wchar_t* english;
};
TMessageText SubmitCheckMessage(TSubmitCheck check);

// A made-up forum password: three times a capital letter A to Z and a digit
// (as "K4B7Q1").
std::wstring GeneratePassword();

// The system report as posted: two empty lines, then the report's lines when
// it is to be sent, each line followed by a line break.
std::wstring SystemReportText(const std::vector<std::wstring>& reportLines, bool sendReport);

// The description box after Submit has appended its two empty lines.
std::wstring DescriptionWithTwoEmptyLines(const std::wstring& description);
// The description as posted: every line of the box followed by a line break.
std::wstring DescriptionToPost(const std::wstring& description);

}  // namespace omk
