/*
 * Maps each AssetType to its name through its position in one table, so the table's order must
 * match the enum's.
 */
#include "plinth/AssetType.hpp"

#include <array>

namespace plinth {

namespace {
constexpr std::array<const char*, 8> kNames = {"BINARY", "FONT",  "IMAGE",    "MOVIE_CLIP",
                                               "MUSIC",  "SOUND", "TEMPLATE", "TEXT"};
}

// at() throws std::out_of_range for a value outside the eight kinds.
std::string assetTypeName(AssetType type) { return kNames.at(static_cast<size_t>(type)); }

std::optional<AssetType> assetTypeFromName(const std::string& name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return static_cast<AssetType>(i);
  return std::nullopt;
}

}  // namespace plinth
