#pragma once
// Figures about the running process.
#include <filesystem>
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

  // The folder the program's file is in; empty when the system cannot say.
  static std::filesystem::path programFolder();
};

}  // namespace plinth::system
