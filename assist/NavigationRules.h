#pragma once
// Which native action a navigation of one of Aidmate's browsers turns into.
// The community site's own sign-in, sign-up, sign-out, screenshot and topic
// links become the client's dialogs and windows; every substring test is
// case-sensitive and the rules are tried in a fixed order.
#include <string>

namespace omk {

enum class TMainNavigation {
  Proceed,          // the navigation goes on unchanged
  ReopenWithToken,  // cancel; open the interface root again with "?token="
  Screenshot,       // cancel; the screen capture
  SignOut,          // forget the token; the navigation goes on
  Register,         // cancel; the registration dialog
  SignIn,           // cancel; the sign-in dialog
  Topic,            // cancel; the topic window with this address
};

// The main window's browser. interfaceRoot: the interface host's root;
// hasToken: a token is known. "signup" is tested before "signin", so an
// address with both opens the registration dialog.
TMainNavigation ClassifyMainNavigation(const std::wstring& url, const std::wstring& interfaceRoot, bool hasToken);

enum class TTopicAction {
  Proceed,      // the navigation goes on
  OpenOutside,  // cancel; the address opens in the user's browser
  Register,     // cancel; the registration dialog
  SignIn,       // cancel; the sign-in dialog
};

struct TTopicNavigation {
  TTopicAction action = TTopicAction::Proceed;
  // Topic editing: the main window opens the address and the topic window
  // closes; this cancels nothing and the later tests still apply.
  bool editTopic = false;
};

// The topic window's browser.
TTopicNavigation ClassifyTopicNavigation(const std::wstring& url);

}  // namespace omk
