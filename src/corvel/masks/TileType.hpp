#pragma once
// The kinds of sloped-grid tiles. The last four are shorthands that setTile
// stores as AboveSlope or BelowSlope with a fixed slope and offset.
#include <cstdint>
#include <optional>
#include <string>

namespace rt {
class ClassInfo;
}

namespace corvel::masks {

enum class TileType : int32_t {
  Empty = 0,
  Solid = 1,
  AboveSlope = 2,  // solid on and above the slope line
  BelowSlope = 3,  // solid strictly below it
  TopLeft = 4,
  TopRight = 5,
  BottomLeft = 6,
  BottomRight = 7,
};

const char* tileTypeName(TileType type);
std::optional<TileType> tileTypeFromName(const std::string& name);
// The enumeration's class value; its statics are the values by name, as their indexes.
const rt::ClassInfo& tileTypeClassInfo();

}  // namespace corvel::masks
