#pragma once
// How the engine draws: BUFFER blits into the screen's back buffer (CV::buffer),
// HARDWARE appends tiles to per-atlas batches drawn into the scene's sprite.
#include <cstdint>
#include <optional>
#include <string>

namespace corvel {

enum class RenderMode : int32_t { BUFFER = 0, HARDWARE = 1 };

inline const char* renderModeName(RenderMode mode) {
  return mode == RenderMode::BUFFER ? "BUFFER" : "HARDWARE";
}

// The value of that name, none for any other text.
inline std::optional<RenderMode> renderModeFromName(const std::string& name) {
  if (name == "BUFFER") return RenderMode::BUFFER;
  if (name == "HARDWARE") return RenderMode::HARDWARE;
  return std::nullopt;
}

}  // namespace corvel
