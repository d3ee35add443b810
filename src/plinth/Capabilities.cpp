/*
 * Gives the screen DPI. A value set with setScreenDPI wins; otherwise the platform desktop's
 * figure is used, and kDefaultDPI stands in when that figure is absent, not finite or outside 1 to
 * 10000.
 */
#include "plinth/Capabilities.hpp"

#include <cmath>

#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/Platform.hpp"

namespace plinth {

namespace {
std::optional<double>& fixedDPI() {
  static std::optional<double> dpi;
  return dpi;
}
}  // namespace

double Capabilities::screenDPI() {
  if (fixedDPI()) return *fixedDPI();
  std::optional<double> diagonal = platform::current().desktop->screenDPI();
  // Drivers without the figure may answer 0 or nonsense.
  if (!diagonal || !std::isfinite(*diagonal) || *diagonal < 1 || *diagonal > 10000) return kDefaultDPI;
  return *diagonal;
}

// Passing none goes back to asking the platform.
void Capabilities::setScreenDPI(std::optional<double> dpi) { fixedDPI() = dpi; }

}  // namespace plinth
