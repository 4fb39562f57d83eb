// How long a page of pictures takes to paint at 100 %, 150 % and 200 %, and
// what the pictures kept at the shown size cost in memory: a panel with the
// page background and a list of 18 tiles with 200 x 150 pictures (with their
// twins), painted once (the pictures are sized then) and then again (from
// what was kept). Prints figures; nothing fails on a time.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/Form.h"
#include "controls/PictureList.h"
#include "controls/QuelListView.h"
#include "controls/QuelPanel.h"
#include "controls/Skin.h"

using namespace omk;

namespace {

Bitmap32 Shot(int w, int h, int seed) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, ArgbOf(255, uint8_t((x * 255 / w + seed * 13) & 0xFF), uint8_t(y * 255 / h), uint8_t(seed * 40)));
  return b;
}

class Page : public TForm {
 public:
  Page() : TForm(L"FrmBench") {
    SetClientSize(700, 460);
    pnl.SetBounds(0, 0, 700, 460);
    pnl.Picture = LoadSkin(L"PAGE_BACKGROUND");
    lv.SetBounds(20, 20, 660, 420);
    lv.Images = &pictures;
    for (int i = 0; i < 18; ++i) {
      pictures.Add(Shot(200, 150, i), Shot(400, 300, i));
      lv.AddItem({L"Issue " + std::to_wstring(i), i});
    }
    Loaded();
  }
  TPictureList pictures{this, L"imglv", 200, 150};
  TQuelPanel pnl{this, L"pnl"};
  TQuelListView lv{&pnl, L"lv"};
};

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

SIZE_T WorkingSet() {
  PROCESS_MEMORY_COUNTERS pmc{};
  pmc.cb = sizeof(pmc);
  return GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc)) ? pmc.WorkingSetSize : 0;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  std::printf("%-6s %12s %14s %16s\n", "scale", "first (ms)", "again (ms)", "kept (MB)");
  for (int dpi : {96, 144, 192}) {
    std::vector<double> first, again;
    double kept = 0;
    for (int r = 0; r < rounds; ++r) {
      Page page;
      page.ApplyDpi(dpi);
      TCanvas32 panel, list;
      SIZE_T before = WorkingSet();
      auto t0 = std::chrono::steady_clock::now();
      page.pnl.PaintClient(panel);
      page.lv.PaintClient(list);
      auto t1 = std::chrono::steady_clock::now();
      SIZE_T after = WorkingSet();
      page.pnl.PaintClient(panel);
      page.lv.PaintClient(list);
      auto t2 = std::chrono::steady_clock::now();
      first.push_back(Ms(t1 - t0));
      again.push_back(Ms(t2 - t1));
      kept = after > before ? double(after - before) / (1024 * 1024) : 0;
    }
    std::sort(first.begin(), first.end());
    std::sort(again.begin(), again.end());
    std::printf("%4d %%  %12.1f %14.1f %16.1f\n", dpi * 100 / 96, first[first.size() / 2], again[again.size() / 2], kept);
  }
  return 0;
}
