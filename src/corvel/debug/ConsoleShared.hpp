#pragma once
// What the console's source files share (Console.cpp and its panels in
// ConsoleLog, ConsoleReadouts, ConsoleButtons and ConsoleEntities): key codes,
// the text of a number, and the tab drawn above a panel. Internal to the console.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "plinth/display/DisplayObjectContainer.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Value.hpp"

namespace corvel::debug::console_shared {

inline constexpr int32_t kShift = 16;
inline constexpr int32_t kControl = 17;
inline constexpr int32_t kKeyA = 65;
inline constexpr int32_t kLeft = 37;
inline constexpr int32_t kUp = 38;
inline constexpr int32_t kRight = 39;
inline constexpr int32_t kDown = 40;

inline std::string real(double value) { return rt::Value(value).toString(); }

// Rounded to hundredths the way the readout shows it.
inline double megabytes(double bytes) { return std::floor(bytes / 1024 / 1024 * 100 + 0.5) / 100; }

// A panel's title tab: w0 wide, 20 high, its right end rounded off.
inline void drawTab(plinth::display::Graphics& g, double w0) {
  g.drawRect(0, 0, w0 - 20, 20);
  g.moveTo(w0, 20);
  g.lineTo(w0 - 20, 20);
  g.lineTo(w0 - 20, 0);
  g.curveTo(w0, 0, w0, 20);
}

inline void addTo(const std::shared_ptr<plinth::display::DisplayObjectContainer>& parent,
                  const std::shared_ptr<plinth::display::DisplayObject>& child) {
  parent->addChild(child);
}

}  // namespace corvel::debug::console_shared
