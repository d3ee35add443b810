#pragma once
// The array operations the runtime has and the standard library leaves out:
// membership and removal of the first equal element, on any sequence.
#include <algorithm>

namespace rt {

template <class List, class T>
bool contains(const List& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes the first element equal to `item`; false when there is none.
template <class List, class T>
bool removeFirst(List& list, const T& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace rt
