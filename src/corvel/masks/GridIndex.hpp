#pragma once
// Tile index helpers shared by the grid masks.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvel::masks::detail {

// The indexes i for which a tile lookup can land inside [0, count): all of
// [0, count) when indexes are tiles, or the pixel positions whose truncated
// quotient by tile lands there. Walks clamp to it so that a huge or not-a-number
// box costs no more than the grid.
inline std::pair<int64_t, int64_t> lookupRange(int32_t count, int32_t tile, bool usePositions) {
  int64_t n = count, t = tile;
  if (!usePositions) return {0, n - 1};
  if (t > 0) return {-(t - 1), n * t - 1};
  return {n * t + 1, -t - 1};
}

// Splits at every separator; an empty separator splits into single characters.
inline std::vector<std::string> split(const std::string& text, const std::string& sep) {
  std::vector<std::string> parts;
  if (sep.empty()) {
    for (char c : text) parts.emplace_back(1, c);
    return parts;
  }
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    if (at == std::string::npos) break;
    parts.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace corvel::masks::detail
