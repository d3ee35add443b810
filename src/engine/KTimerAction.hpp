#pragma once
// One entry of the timer list and the handle the scheduling calls return:
// what to call, from which clock value, the period of a loop, and the kind
// ("oneshot" or "loop"). Entries are compared by identity.
#include <string>

#include "rt/Fn.hpp"
#include "rt/Object.hpp"

namespace engine {

class KTimerAction : public rt::Object {
  RT_CLASS
 public:
  KTimerAction(rt::Fn<void()> func, double at, double delai, std::string genre)
      : func(std::move(func)), at(at), delai(delai), genre(std::move(genre)) {}

  rt::Fn<void()> func;
  double at;
  double delai;
  std::string genre;
};

}  // namespace engine
