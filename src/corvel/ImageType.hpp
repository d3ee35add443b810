#pragma once
// A picture for an image: a bitmap drawn by software (Left) or an atlas region
// drawn as a tile (Right). Given an asset id or a bitmap, the render mode
// decides: hardware mode makes an atlas region, buffer mode keeps the bitmap.
#include <memory>
#include <string>

#include "corvel/ds/Either.hpp"

namespace plinth::display {
class BitmapData;
}

namespace corvel::graphics::atlas {
class AtlasRegion;
class TileAtlas;
}  // namespace corvel::graphics::atlas

namespace corvel {

class ImageType {
 public:
  using Type =
      ds::Either<std::shared_ptr<plinth::display::BitmapData>, std::shared_ptr<graphics::atlas::AtlasRegion>>;
  static constexpr const char* kNoImage = "no image asset named ";

  ImageType(Type type) : type_(std::move(type)) {}
  ImageType(const std::string& id) : ImageType(fromString(id)) {}
  ImageType(const char* id) : ImageType(fromString(id)) {}
  ImageType(const std::shared_ptr<plinth::display::BitmapData>& bitmap) : ImageType(fromBitmapData(bitmap)) {}
  ImageType(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas) : ImageType(fromTileAtlas(atlas)) {}
  ImageType(const std::shared_ptr<graphics::atlas::AtlasRegion>& region)
      : ImageType(fromAtlasRegion(region)) {}

  static ImageType _new(Type value) { return ImageType(std::move(value)); }
  static const Type& get_type(const ImageType& value) { return value.type_; }
  const Type& type() const { return type_; }

  // Hardware mode raises an error naming the id when no image has it.
  static ImageType fromString(const std::string& id);
  static ImageType fromTileAtlas(const std::shared_ptr<graphics::atlas::TileAtlas>& atlas);
  static ImageType fromAtlasRegion(const std::shared_ptr<graphics::atlas::AtlasRegion>& region);
  static ImageType fromBitmapData(const std::shared_ptr<plinth::display::BitmapData>& bitmap);

 private:
  Type type_;
};

}  // namespace corvel
