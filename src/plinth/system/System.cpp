#include "plinth/system/System.hpp"

#include <unistd.h>

#include <cstdio>

#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/Platform.hpp"

namespace plinth::system {

namespace {
std::function<double()>& source() {
  static std::function<double()> s;
  return s;
}

double residentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long total = 0, resident = 0;
  int read = std::fscanf(f, "%ld %ld", &total, &resident);
  std::fclose(f);
  long page = sysconf(_SC_PAGESIZE);
  if (read != 2 || resident < 0 || page <= 0) return 0;
  return static_cast<double>(resident) * static_cast<double>(page);
}
}  // namespace

double System::get_totalMemory() { return source() ? source()() : residentBytes(); }

void System::setMemorySource(std::function<double()> s) { source() = std::move(s); }

std::filesystem::path System::programFolder() { return platform::current().desktop->programFolder(); }

}  // namespace plinth::system
