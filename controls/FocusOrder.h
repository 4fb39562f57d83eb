#pragma once
// The order in which the keyboard and screen readers go through a window's
// controls: reading order, row by row from the top and from left to right
// within a row. A control joins a row while its top lies above the middle
// of the row's flattest member, so that a button a few pixels higher than
// its neighbour stays on its line and a control that covers the whole
// window (a frame, a page) does not pull the rest into its row. A windowed
// control with children takes one place; its children follow at that place
// in their own reading order.
#include <vector>

namespace omk {

class TControl;
class TWinControl;

// siblings (children of one parent) in reading order; ties keep their order.
std::vector<TControl*> ReadingOrder(const std::vector<TControl*>& siblings);
// Every control of root's tree that can take the focus now, in tab order.
std::vector<TControl*> TabStopsOf(const TWinControl& root);

}  // namespace omk
