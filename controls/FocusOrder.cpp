/*
 * Turns sibling rectangles into reading order and flattens a window's control tree into tab order.
 * ReadingOrder sorts the siblings by top, cuts them into rows, then sorts each row by left.
 * TabStopsOf walks the tree depth first, so each windowed control's descendants follow right after
 * its own place.
 */
#include "controls/FocusOrder.h"

#include <algorithm>

#include "controls/WinControl.h"

namespace omk {

std::vector<TControl*> ReadingOrder(const std::vector<TControl*>& siblings) {
  struct Place {
    TControl* control;
    RECT r;
  };
  std::vector<Place> places;
  places.reserve(siblings.size());
  for (TControl* c : siblings) places.push_back({c, c->PixelBounds()});
  // The sort is stable, so controls with equal tops keep their sibling order.
  std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.r.top < b.r.top; });
  std::vector<TControl*> out;
  out.reserve(places.size());
  size_t rowStart = 0;
  LONG rowMiddle = 0;
  auto endRow = [&](size_t end) {
    std::stable_sort(places.begin() + static_cast<std::ptrdiff_t>(rowStart),
                     places.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Place& a, const Place& b) { return a.r.left < b.r.left; });
    for (size_t i = rowStart; i < end; ++i) out.push_back(places[i].control);
    rowStart = end;
  };
  for (size_t i = 0; i < places.size(); ++i) {
    const RECT& r = places[i].r;
    const LONG middle = r.top + (r.bottom - r.top) / 2;
    // A control starts a new row once its top reaches the smallest middle in the current row.
    // Example: a control spanning 0-40 (middle 20) and one spanning 5-25 (middle 15) share a row,
    // and a control with top 15 starts the next row.
    if (i > rowStart && r.top >= rowMiddle) endRow(i);
    rowMiddle = i == rowStart ? middle : std::min(rowMiddle, middle);
  }
  endRow(places.size());
  return out;
}

namespace {
void CollectTabStops(const TWinControl& parent, std::vector<TControl*>& out) {
  for (TControl* c : ReadingOrder(parent.Children())) {
    // A hidden control is skipped together with its whole subtree. A visible container that cannot
    // take focus still contributes its children.
    if (!c->Visible()) continue;
    if (c->CanFocus()) out.push_back(c);
    if (auto* windowed = dynamic_cast<const TWinControl*>(c)) CollectTabStops(*windowed, out);
  }
}
}  // namespace

std::vector<TControl*> TabStopsOf(const TWinControl& root) {
  std::vector<TControl*> out;
  if (root.Showing()) CollectTabStops(root, out);  // a hidden page has none
  return out;
}

}  // namespace omk
