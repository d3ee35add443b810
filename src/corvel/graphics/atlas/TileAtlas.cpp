/*
 * Cuts an atlas's data into equal tiles once and keeps the regions in row-major order, so
 * getRegion's index counts along each row and then down.
 */
#include "corvel/graphics/atlas/TileAtlas.hpp"

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::graphics::atlas {

const rt::ClassInfo& TileAtlas::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.graphics.atlas.TileAtlas", &Atlas::staticClassInfo());
  return info;
}

std::shared_ptr<AtlasRegion> TileAtlas::getRegion(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= _regions.size()) return nullptr;
  return _regions[static_cast<size_t>(index)];
}

void TileAtlas::prepare(int32_t tileWidth, int32_t tileHeight, int32_t tileMarginWidth,
                        int32_t tileMarginHeight) {
  // Once regions exist, later calls return here before the size check, so even bad sizes are
  // ignored.
  if (!_regions.empty()) return;
  if (tileWidth <= 0 || tileHeight <= 0) rt::fail(kBadTileSize);
  // The counts ignore margins. A 100-pixel-wide image with 32-pixel tiles and a margin of 2 gives
  // 3 columns, at x 0, 34 and 68.
  int32_t columns = rt::toInt32(std::floor(static_cast<double>(_data->width) / tileWidth));
  int32_t rows = rt::toInt32(std::floor(static_cast<double>(_data->height) / tileHeight));
  plinth::geom::Rectangle& rect = *CV::rect;
  rect.width = tileWidth;
  rect.height = tileHeight;
  for (int32_t y = 0; y < rows; ++y) {
    rect.y = static_cast<double>(y) * (static_cast<double>(tileHeight) + tileMarginHeight);
    for (int32_t x = 0; x < columns; ++x) {
      rect.x = static_cast<double>(x) * (static_cast<double>(tileWidth) + tileMarginWidth);
      _regions.push_back(_data->createRegion(rect));
    }
  }
}

}  // namespace corvel::graphics::atlas
