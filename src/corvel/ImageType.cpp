#include "corvel/ImageType.hpp"

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/graphics/atlas/TileAtlas.hpp"
#include "rt/Error.hpp"

namespace corvel {

namespace detail {

bool hardwareMode() { return CV::renderMode == RenderMode::HARDWARE; }

// The atlas data of an asset id, pooled or made from the bitmap cache; an
// error naming the id when no image has it.
std::shared_ptr<graphics::atlas::AtlasData> atlasDataOfAsset(const std::string& id) {
  auto data = graphics::atlas::AtlasData::getAtlasDataByName(id, true);
  if (!data) rt::fail(std::string(ImageType::kNoImage) + "'" + id + "'");
  return data;
}

}  // namespace detail

ImageType ImageType::fromString(const std::string& id) {
  if (detail::hardwareMode())
    return Type::Right(graphics::atlas::Atlas::loadImageAsRegion(detail::atlasDataOfAsset(id)));
  return Type::Left(CV::getBitmap(id));
}

ImageType ImageType::fromTileAtlas(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas) {
  return Type::Right(atlas ? atlas->getRegion(0) : nullptr);
}

ImageType ImageType::fromAtlasRegion(const std::shared_ptr<graphics::atlas::AtlasRegion>& region) {
  return Type::Right(region);
}

ImageType ImageType::fromBitmapData(const std::shared_ptr<plinth::display::BitmapData>& bitmap) {
  if (detail::hardwareMode())
    return Type::Right(graphics::atlas::Atlas::loadImageAsRegion(graphics::atlas::AtlasData::create(bitmap)));
  return Type::Left(bitmap);
}

}  // namespace corvel
