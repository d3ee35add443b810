#pragma once
// Figures about the running process.
#include <functional>

namespace plinth::system {

class System {
 public:
  System() = delete;

  // Bytes of memory the process holds (its resident set); 0 when the system
  // does not tell.
  static double get_totalMemory();
  // Tests: answer from this source instead; none restores the process figure.
  static void setMemorySource(std::function<double()> source);
};

}  // namespace plinth::system
