/*
 * Answers process figures from the current platform's desktop, except total memory, which a
 * test-set source answers while one is set.
 */
#include "plinth/system/System.hpp"

#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/Platform.hpp"

namespace plinth::system {

namespace {
std::function<double()>& source() {
  static std::function<double()> s;
  return s;
}
}  // namespace

double System::get_totalMemory() {
  // An empty function tests false, so setting none falls back to the desktop.
  return source() ? source()() : platform::current().desktop->memoryInUse();
}

void System::setMemorySource(std::function<double()> s) { source() = std::move(s); }

std::filesystem::path System::programFolder() { return platform::current().desktop->programFolder(); }

}  // namespace plinth::system
