/*
 * A region is one registered tile rectangle of a parent atlas data. Drawing calls forward to the
 * parent, which activates itself and appends the tile to its batch. A rotated region adds a
 * quarter turn before it forwards. clip registers a new region on the same parent. destroy takes
 * the parent down with it.
 */
#include "corvel/graphics/atlas/AtlasRegion.hpp"

#include <cmath>

#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "plinth/geom/Matrix.hpp"
#include "rt/Value.hpp"

namespace corvel::graphics::atlas {

const rt::ClassInfo& AtlasRegion::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.graphics.atlas.AtlasRegion", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("rotated", rt::fieldMember(&AtlasRegion::rotated));
        c.addMember("tileIndex", rt::fieldMember(&AtlasRegion::tileIndex));
        rt::Member rect;
        rect.get = [](rt::Object& o) { return rt::Value(static_cast<AtlasRegion&>(o)._rect); };
        c.addMember("_rect", rect);
        rt::Member parent;
        parent.get = [](rt::Object& o) { return rt::Value(static_cast<AtlasRegion&>(o)._parent); };
        c.addMember("_parent", parent);
        rt::Member width;
        width.get = [](rt::Object& o) { return rt::Value(static_cast<AtlasRegion&>(o).get_width()); };
        c.addMember("width", width);
        rt::Member height;
        height.get = [](rt::Object& o) { return rt::Value(static_cast<AtlasRegion&>(o).get_height()); };
        c.addMember("height", height);
      });
  return info;
}

AtlasRegion::AtlasRegion(std::shared_ptr<AtlasData> parent, int32_t tileIndex,
                         std::shared_ptr<plinth::geom::Rectangle> rect)
    : tileIndex(tileIndex), _rect(std::move(rect)), _parent(std::move(parent)) {}

std::shared_ptr<AtlasRegion> AtlasRegion::clip(const plinth::geom::Rectangle& clipRect,
                                               const plinth::geom::Point* center) {
  // The clip is relative to this region. It is trimmed to the region's size, then shifted into
  // sheet coordinates. For a region at (100,50,32,32), a clip of (20,10,20,20) is trimmed to a
  // width of 12 and becomes (120,60,12,20). A clip starting past the edge gets a width or height
  // of 0.
  plinth::geom::Rectangle r(clipRect.x, clipRect.y, clipRect.width, clipRect.height);
  if (r.x + r.width > _rect->width) r.width = _rect->width - r.x;
  if (r.y + r.height > _rect->height) r.height = _rect->height - r.y;
  if (r.width < 0) r.width = 0;
  if (r.height < 0) r.height = 0;
  r.x += _rect->x;
  r.y += _rect->y;
  if (!_parent) return nullptr;
  return _parent->createRegion(r, center);
}

void AtlasRegion::draw(double x, double y, int32_t layer, double scaleX, double scaleY, double angle,
                       double red, double green, double blue, double alpha, std::optional<bool> smooth) {
  if (!_parent) return;
  // Resolved here, so the parent receives an explicit choice.
  if (!smooth) smooth = Atlas::smooth;
  // Through prepareTile, the extra 90 degrees becomes a rotation of -π/2 in the tile's matrix.
  if (rotated) angle += 90;
  _parent->prepareTile(tileIndex, x, y, layer, scaleX, scaleY, angle, red, green, blue, alpha, smooth);
}

void AtlasRegion::drawMatrix(double tx, double ty, double a, double b, double c, double d, int32_t layer,
                             double red, double green, double blue, double alpha,
                             std::optional<bool> smooth) {
  if (!_parent) return;
  if (!smooth) smooth = Atlas::smooth;
  if (rotated) {
    plinth::geom::Matrix m(a, b, c, d, tx, ty);
    // The same -π/2 quarter turn that draw's extra 90 degrees produces, applied to the caller's
    // matrix before it is submitted.
    m.rotate(90 * M_PI / -180);
    _parent->prepareTileMatrix(tileIndex, m.tx, m.ty, layer, m.a, m.b, m.c, m.d, red, green, blue, alpha,
                               smooth);
  } else {
    _parent->prepareTileMatrix(tileIndex, tx, ty, layer, a, b, c, d, red, green, blue, alpha, smooth);
  }
}

void AtlasRegion::destroy() {
  if (!_parent) return;
  // Destroys the shared parent: its bitmap leaves the cache and its pool entry goes. After that,
  // draw, drawMatrix and a second destroy do nothing, and clip returns none.
  _parent->destroy();
  _parent.reset();
}

std::string AtlasRegion::toString() const {
  // The sizes are formatted through rt::Value, because the rectangle holds doubles.
  return "[AtlasRegion " + rt::Value(_rect->width).toString() + ", " + rt::Value(_rect->height).toString() +
         " " + std::to_string(tileIndex) + "]";
}

}  // namespace corvel::graphics::atlas
