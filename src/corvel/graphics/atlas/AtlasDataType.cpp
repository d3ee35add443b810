/*
 * Resolves the two source kinds that need a lookup: an asset id goes through the pool, and is made
 * on first use; a bitmap always becomes a new unnamed atlas data.
 */
#include "corvel/graphics/atlas/AtlasDataType.hpp"

#include "corvel/graphics/atlas/AtlasData.hpp"

namespace corvel::graphics::atlas {

AtlasDataType AtlasDataType::fromString(const std::string& name) {
  return AtlasDataType(AtlasData::getAtlasDataByName(name, true));
}

AtlasDataType AtlasDataType::fromBitmapData(const std::shared_ptr<plinth::display::BitmapData>& bitmap) {
  return AtlasDataType(AtlasData::create(bitmap));
}

}  // namespace corvel::graphics::atlas
