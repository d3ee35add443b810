/*
 * Builds a TileType from an asset id, a tile atlas or a bitmap. In hardware mode ids and bitmaps
 * become a new TileAtlas over their atlas data (Right); otherwise the bitmap is kept, with ids
 * looked up through CV::getBitmap (Left).
 */
#include "corvel/TileType.hpp"

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/TileAtlas.hpp"

namespace corvel {

namespace detail {
bool hardwareMode();
std::shared_ptr<graphics::atlas::AtlasData> atlasDataOfAsset(const std::string& id);
}  // namespace detail

TileType TileType::fromString(const std::string& id) {
  if (detail::hardwareMode())
    return Type::Right(std::make_shared<graphics::atlas::TileAtlas>(detail::atlasDataOfAsset(id)));
  return Type::Left(CV::getBitmap(id));
}

// An atlas is kept as given, whatever the render mode.
TileType TileType::fromTileAtlas(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas) {
  return Type::Right(atlas);
}

TileType TileType::fromBitmapData(const std::shared_ptr<plinth::display::BitmapData>& bitmap) {
  if (detail::hardwareMode())
    return Type::Right(
        std::make_shared<graphics::atlas::TileAtlas>(graphics::atlas::AtlasData::create(bitmap)));
  return Type::Left(bitmap);
}

}  // namespace corvel
