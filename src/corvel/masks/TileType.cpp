/*
 * Maps TileType values to and from their names through one name table, and builds the run-time
 * class whose statics expose each value by name.
 */
#include "corvel/masks/TileType.hpp"

#include <array>

#include "rt/Object.hpp"

namespace corvel::masks {

namespace {
// The order must match the enumeration's values, since a value's index is its name's position.
constexpr std::array<const char*, 8> kNames = {"Empty",   "Solid",    "AboveSlope", "BelowSlope",
                                               "TopLeft", "TopRight", "BottomLeft", "BottomRight"};
}

const char* tileTypeName(TileType type) {
  auto i = static_cast<size_t>(type);
  // A value outside the table gives an empty name.
  return i < kNames.size() ? kNames[i] : "";
}

std::optional<TileType> tileTypeFromName(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<TileType>(i);
  return std::nullopt;
}

const rt::ClassInfo& tileTypeClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.TileType", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        for (size_t i = 0; i < kNames.size(); ++i)
          c.addStatic(kNames[i], [i] { return rt::Value(static_cast<int32_t>(i)); });
      });
  return info;
}

}  // namespace corvel::masks
