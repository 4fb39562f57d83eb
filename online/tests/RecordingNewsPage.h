#pragma once
// A stand-in for the news window's browser: records what the window asks of
// it, and the test says whether the loaded document has a body (the test
// system's browser loads no document, so it never says so itself).
#include <windows.h>

#include <string>
#include <vector>

#include "online/NewsPageView.h"

namespace omk::test {

class RecordingNewsPage : public NewsPageView {
 public:
  bool Create(HWND parent) override {
    this->parent = parent;
    return true;
  }
  bool Navigate(const std::wstring& url) override {
    navigated.push_back(url);
    return true;
  }
  void Place(const RECT& pixels) override { placed.push_back(pixels); }
  bool PrepareBody() override {
    ++prepared;
    return hasBody;
  }
  HWND parent = nullptr;
  bool hasBody = true;
  int prepared = 0;
  std::vector<std::wstring> navigated;
  std::vector<RECT> placed;
};

}  // namespace omk::test
