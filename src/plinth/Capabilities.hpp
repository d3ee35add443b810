#pragma once
// What the platform can tell about the machine's screen.
#include <optional>

namespace plinth {

class Capabilities {
 public:
  Capabilities() = delete;

  // Used when no display answers (no window, a dummy video driver).
  static constexpr double kDefaultDPI = 72;

  // Dots per inch of the display showing the window (the first display when
  // there is no window), as the video driver reports it.
  static double screenDPI();
  // Tests: a fixed answer (none: ask the display again).
  static void setScreenDPI(std::optional<double> dpi);
};

}  // namespace plinth
