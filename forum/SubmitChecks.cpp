/*
 * Checks the question form's entries and builds the texts it posts, each as a free function on
 * plain strings. CheckSubmitEntries tests the name and e-mail trimmed and stops at the first
 * failure, whose key and English text SubmitCheckMessage gives. The password, report and
 * description helpers shape what the post sends.
 */
#include "forum/SubmitChecks.h"

#include <chrono>
#include <random>

#include "platform/RegexMatches.h"

namespace omk {

const wchar_t kForumEmailPattern[] = L"([_a-z0-9-\\.]+[^@])@([^@]+[_a-z0-9-]+\\.+[_a-z0-9-\\.]+$)";

// Example: "  bob\t" gives "bob"; text that is empty or all blanks gives an empty string.
std::wstring TrimEntry(const std::wstring& text) {
  size_t first = 0, last = text.size();
  while (first < last && text[first] <= L' ') ++first;
  while (last > first && text[last - 1] <= L' ') --last;
  return text.substr(first, last - first);
}

bool IsForumUserName(const std::wstring& name) {
  if (name.empty()) return false;
  // Only the ASCII ranges are tested, so an accented or other non-Latin letter makes the name
  // wrong.
  for (wchar_t c : name) {
    bool allowed = (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'-' ||
                   c == L'.' || c == L'_';
    if (!allowed) return false;
  }
  return true;
}

bool IsForumEmail(const std::wstring& email) { return RegexMatches(kForumEmailPattern, email); }

TSubmitCheck CheckSubmitEntries(const TSubmitEntries& entries) {
  // The name and e-mail are tested trimmed, so " bob " passes; the title and description only need
  // one character above the blank.
  const std::wstring user = TrimEntry(entries.user);
  if (user.empty()) return TSubmitCheck::EmptyName;
  if (!IsForumUserName(user)) return TSubmitCheck::WrongName;
  const std::wstring email = TrimEntry(entries.email);
  if (email.empty()) return TSubmitCheck::EmptyEmail;
  if (!IsForumEmail(email)) return TSubmitCheck::InvalidEmail;
  if (TrimEntry(entries.title).empty()) return TSubmitCheck::EmptyTitle;
  if (TrimEntry(entries.description).empty()) return TSubmitCheck::EmptyDesc;
  return TSubmitCheck::Ok;
}

TMessageText SubmitCheckMessage(TSubmitCheck check) {
  switch (check) {
    case TSubmitCheck::EmptyName: return {L"EmptyName", L"Name Empty"};
    case TSubmitCheck::WrongName: return {L"WrongName", L"Name Hava Wrong word"};
    case TSubmitCheck::EmptyEmail: return {L"EmptyEmail", L"Email Empty"};
    case TSubmitCheck::InvalidEmail: return {L"InvalidEmail", L"Invalid email address"};
    case TSubmitCheck::EmptyTitle: return {L"EmptyTitle", L"Title Empty"};
    case TSubmitCheck::EmptyDesc: return {L"EmptyDesc", L"Desc Empty"};
    // Ok falls through to the empty pair; the texts are string literals, so the returned pointers
    // stay valid.
    case TSubmitCheck::Ok: break;
  }
  return {L"", L""};
}

std::wstring GeneratePassword() {
  // One generator per thread, seeded once from the system's entropy and the
  // clock: seeding from the clock at each call would make up the same
  // password twice within one clock tick.
  thread_local std::mt19937 generator([] {
    std::random_device device;
    std::seed_seq seed{device(), static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count())};
    return std::mt19937(seed);
  }());
  // Both bounds are inclusive: letters 0 to 25 map onto A to Z, and digits 0 to 9 onto '0' to '9'.
  std::uniform_int_distribution<int> letter(0, 25), digit(0, 9);
  std::wstring password;
  for (int i = 0; i < 3; ++i) {
    password.push_back(static_cast<wchar_t>(L'A' + letter(generator)));
    password.push_back(static_cast<wchar_t>(L'0' + digit(generator)));
  }
  return password;
}

std::wstring SystemReportText(const std::vector<std::wstring>& reportLines, bool sendReport) {
  // The two line breaks stay even without a report; lines {"a", "b"} give "\r\n\r\na\r\nb\r\n".
  std::wstring text = L"\r\n\r\n";
  if (!sendReport) return text;
  for (const std::wstring& line : reportLines) text += line + L"\r\n";
  return text;
}

std::wstring DescriptionWithTwoEmptyLines(const std::wstring& description) {
  // An empty line added after the last one, twice.
  return description + L"\r\n\r\n";
}

std::wstring DescriptionToPost(const std::wstring& description) {
  // An empty box stays empty rather than becoming a lone line break; "x" gives "x\r\n".
  if (description.empty()) return description;
  return description + L"\r\n";
}

}  // namespace omk
