#pragma once
// An atlas cut into equal tiles, row by row from the top left (the frames of a
// sprite map). Cut once; later prepare calls change nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "corvel/graphics/atlas/Atlas.hpp"

namespace corvel::graphics::atlas {

class TileAtlas : public Atlas {
  RT_CLASS
 public:
  static constexpr const char* kBadTileSize = "cannot cut an atlas into tiles of zero or negative size";

  explicit TileAtlas(const AtlasDataType& source) : Atlas(source) {}

  std::vector<std::shared_ptr<AtlasRegion>> _regions;

  // None outside 0 .. number of regions − 1.
  virtual std::shared_ptr<AtlasRegion> getRegion(int32_t index) const;
  // Margins space the tiles apart but do not enter the counts of columns and
  // rows. A tile size of 0 or less raises kBadTileSize.
  virtual void prepare(int32_t tileWidth, int32_t tileHeight, int32_t tileMarginWidth = 0,
                       int32_t tileMarginHeight = 0);
};

}  // namespace corvel::graphics::atlas
