#pragma once
// One sloped-grid tile: its kind, and for slopes the line's rise per pixel to
// the right (screen units, positive goes down) and its height at the tile's
// left edge, in pixels down from the tile's top.
#include "corvel/masks/TileType.hpp"

namespace corvel::masks {

struct Tile {
  TileType type = TileType::Empty;
  double slope = 0;
  double yOffset = 0;
};

}  // namespace corvel::masks
