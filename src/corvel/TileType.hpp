#pragma once
// A sheet of equal tiles for a sprite map: a bitmap (Left) or a tile atlas,
// not yet cut (Right). Given an asset id or a bitmap, the render mode decides.
#include <memory>
#include <string>

#include "corvel/ds/Either.hpp"

namespace plinth::display {
class BitmapData;
}

namespace corvel::graphics::atlas {
class TileAtlas;
}

namespace corvel {

class TileType {
 public:
  using Type =
      ds::Either<std::shared_ptr<plinth::display::BitmapData>, std::shared_ptr<graphics::atlas::TileAtlas>>;

  TileType(Type type) : type_(std::move(type)) {}
  TileType(const std::string& id) : TileType(fromString(id)) {}
  TileType(const char* id) : TileType(fromString(id)) {}
  TileType(const std::shared_ptr<plinth::display::BitmapData>& bitmap) : TileType(fromBitmapData(bitmap)) {}
  TileType(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas) : TileType(fromTileAtlas(atlas)) {}

  static TileType _new(Type value) { return TileType(std::move(value)); }
  static const Type& get_type(const TileType& value) { return value.type_; }
  const Type& type() const { return type_; }

  // Hardware mode raises an error naming the id when no image has it.
  static TileType fromString(const std::string& id);
  static TileType fromTileAtlas(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas);
  static TileType fromBitmapData(const std::shared_ptr<plinth::display::BitmapData>& bitmap);

 private:
  Type type_;
};

}  // namespace corvel
