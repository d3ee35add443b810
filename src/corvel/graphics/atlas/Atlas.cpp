/*
 * Atlas gives its atlas data a reflection surface (read-only data, width and height, plus the
 * static smooth flag) and forwards its size, destruction and tile drawing to that data. An Atlas
 * only exists around data: the constructor rejects a source that resolved to none. Everything else
 * forwards to that data.
 */
#include "corvel/graphics/atlas/Atlas.hpp"

#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/Error.hpp"

namespace corvel::graphics::atlas {

const rt::ClassInfo& Atlas::staticClassInfo() {
  // Width and height are read through the virtual getters, so a subclass's overrides are what
  // reflection sees. Smooth is the only member here that can also be written.
  static const rt::ClassInfo info(
      "com.corvel.graphics.atlas.Atlas", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.initStatics = &Atlas::initStatics;
        rt::Member data;
        data.get = [](rt::Object& o) { return rt::Value(static_cast<Atlas&>(o)._data); };
        c.addMember("_data", data);
        rt::Member width;
        width.get = [](rt::Object& o) { return rt::Value(static_cast<Atlas&>(o).get_width()); };
        c.addMember("width", width);
        rt::Member height;
        height.get = [](rt::Object& o) { return rt::Value(static_cast<Atlas&>(o).get_height()); };
        c.addMember("height", height);
        c.addStatic(
            "smooth", [] { return rt::Value(smooth); }, [](const rt::Value& v) { smooth = v.toBool(); });
      });
  return info;
}

// Restores the smoothing default, so tiles drawn without a choice go unsmoothed until the screen
// sets it.
void Atlas::initStatics() { smooth = false; }

Atlas::Atlas(const AtlasDataType& source) : _data(source.data()) {
  // An asset id with no cached bitmap yields an empty source, which is rejected here; every later
  // call dereferences _data.
  if (!_data) rt::fail(kNoAtlasData);
}

int32_t Atlas::get_width() const { return _data->width; }

int32_t Atlas::get_height() const { return _data->height; }

// Removes the data's bitmap from the engine cache and its pool entry, not only this wrapper.
void Atlas::destroy() { _data->destroy(); }

void Atlas::prepareTile(int32_t tile, double x, double y, int32_t layer, double scaleX, double scaleY,
                        double angle, double red, double green, double blue, double alpha,
                        std::optional<bool> smooth) {
  // Smooth is passed on still optional, so AtlasData::writeRecord resolves a missing value against
  // Atlas::smooth when the tile is recorded.
  _data->prepareTile(tile, x, y, layer, scaleX, scaleY, angle, red, green, blue, alpha, smooth);
}

std::shared_ptr<AtlasRegion> Atlas::loadImageAsRegion(const std::shared_ptr<AtlasData>& data) {
  // The rectangle uses the width and height the data recorded when it was made.
  return data->createRegion(plinth::geom::Rectangle(0, 0, data->width, data->height));
}

}  // namespace corvel::graphics::atlas
