#pragma once
// An atlas of named regions, defined one by one or read from a packed-texture
// description (XML: a root with "imagePath", one child per region with "n",
// "x", "y", optional "w", "h" and "r").
#include <map>
#include <memory>
#include <string>

#include "corvel/graphics/atlas/Atlas.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"

namespace corvel::graphics::atlas {

class TextureAtlas : public Atlas {
  RT_CLASS
 public:
  explicit TextureAtlas(const AtlasDataType& source) : Atlas(source) {}

  std::map<std::string, std::shared_ptr<AtlasRegion>> _regions;

  // Raises "Region has not been defined yet \"name\"." for an unknown name.
  virtual std::shared_ptr<AtlasRegion> getRegion(const std::string& name) const;
  // Replaces an earlier region of that name (its tile stays registered).
  virtual std::shared_ptr<AtlasRegion> defineRegion(const std::string& name,
                                                    const plinth::geom::Rectangle& rect,
                                                    const plinth::geom::Point* center = nullptr);

  // Reads the description in the text asset `file`.
  static std::shared_ptr<TextureAtlas> loadTexturePacker(const std::string& file);
};

}  // namespace corvel::graphics::atlas
