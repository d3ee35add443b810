/*
 * Implements a grid mask of solid and empty tiles and its collision tests. Tiles live in data, one
 * vector per row. All rows are made up front, and each row grows only as far as its highest column
 * written, so unset cells read as empty. The XY accessors take tile indices directly, while
 * setTile and getTile first run toTileIndex on their arguments; loading, cloning and the collision
 * tests use the latter. Mask and hitbox tests map the other box into tile space and ask anySolid;
 * grid against grid walks the overlap of both grids.
 */
#include "corvel/masks/Grid.hpp"

#include <algorithm>

#include "corvel/Entity.hpp"
#include "corvel/masks/GridIndex.hpp"
#include "corvel/masks/Pixelmask.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace corvel::masks {

Grid::Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y)
    : TileGrid(width, height, tileWidth, tileHeight, x, y) {
  _check["com.corvel.masks.Pixelmask"] = [this](Mask& other) {
    return collidePixelmask(static_cast<Pixelmask&>(other));
  };
  _check["com.corvel.masks.Grid"] = [this](Mask& other) { return collideGrid(static_cast<Grid&>(other)); };
  data.resize(static_cast<size_t>(rows));
}

void Grid::setTileXY(int32_t column, int32_t row, bool solid) {
  // Cells that checkTile rejects are ignored when written and read as empty.
  if (!checkTile(column, row)) return;
  auto& line = data[static_cast<size_t>(row)];
  // A short row is padded with empty cells up to the column written.
  if (static_cast<size_t>(column) >= line.size()) line.resize(static_cast<size_t>(column) + 1, 0);
  line[static_cast<size_t>(column)] = solid ? 1 : 0;
}

void Grid::setTile(int32_t column, int32_t row, bool solid) {
  toTileIndex(column, row);
  setTileXY(column, row, solid);
}

bool Grid::getTileXY(int32_t column, int32_t row) const {
  if (!checkTile(column, row)) return false;
  const auto& line = data[static_cast<size_t>(row)];
  // A cell past the end of its row has never been written and counts as empty.
  return static_cast<size_t>(column) < line.size() && line[static_cast<size_t>(column)] != 0;
}

bool Grid::getTile(int32_t column, int32_t row) const {
  toTileIndex(column, row);
  return getTileXY(column, row);
}

void Grid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, bool solid) {
  forEachTileInRect(column, row, width, height, [&](int32_t c, int32_t r) { setTileXY(c, r, solid); });
}

void Grid::loadFromString(const std::string& str, const std::string& columnSep, const std::string& rowSep) {
  std::vector<std::string> lines = detail::split(str, rowSep);
  for (size_t r = 0; r < lines.size(); ++r) {
    // Empty lines and empty entries are skipped and leave those tiles unchanged. An entry is solid
    // only if it parses as a number above 0. With "," between columns, "1,0,,2" sets column 0
    // solid and column 1 empty, leaves column 2, and sets column 3 solid.
    if (lines[r].empty()) continue;
    std::vector<std::string> entries = detail::split(lines[r], columnSep);
    for (size_t c = 0; c < entries.size(); ++c) {
      if (entries[c].empty()) continue;
      int32_t value = 0;
      bool solid = rt::parseInt(entries[c], value) && value > 0;
      setTile(rt::toInt32(static_cast<double>(c)), rt::toInt32(static_cast<double>(r)), solid);
    }
  }
}

void Grid::loadFrom2DArray(const std::vector<std::vector<int32_t>>& array) {
  for (size_t r = 0; r < array.size(); ++r)
    for (size_t c = 0; c < array[r].size(); ++c)
      setTile(rt::toInt32(static_cast<double>(c)), rt::toInt32(static_cast<double>(r)), array[r][c] > 0);
}

std::string Grid::saveToString(const std::string& columnSep, const std::string& rowSep,
                               const std::string& solid, const std::string& empty) const {
  std::string out;
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      out += getTileXY(c, r) ? solid : empty;
      // Separators go only between entries and between rows. With "," and ";" as separators and
      // marks "1" and "0", a 2 by 2 grid with only its top left solid writes "1,0;0,0".
      if (c != columns - 1) out += columnSep;
    }
    if (r != rows - 1) out += rowSep;
  }
  return out;
}

std::shared_ptr<Grid> Grid::clone() const {
  auto copy = std::make_shared<Grid>(_width, _height, get_tileWidth(), get_tileHeight(), _x, _y);
  for (int32_t r = 0; r < rows; ++r)
    for (int32_t c = 0; c < columns; ++c) copy->setTile(c, r, getTile(c, r));
  return copy;
}

void Grid::squareProjection(const plinth::geom::Point& axis, plinth::geom::Point& point) const {
  // Writes the axis into point with the larger of its two components as y.
  if (axis.y > axis.x)
    point.setTo(axis.x, axis.y);
  else
    point.setTo(axis.y, axis.x);
}

bool Grid::anySolid(double firstColumn, double firstRow, double lastColumn, double lastRow) const {
  // The tile bounds may be fractional. Each is converted with rt::toInt32, clamped into the range
  // lookupRange gives, and walked with both ends included.
  auto [cLo, cHi] = detail::lookupRange(columns, get_tileWidth(), usePositions);
  auto [rLo, rHi] = detail::lookupRange(rows, get_tileHeight(), usePositions);
  int64_t r0 = std::max<int64_t>(rt::toInt32(firstRow), rLo),
          r1 = std::min<int64_t>(rt::toInt32(lastRow), rHi);
  int64_t c0 = std::max<int64_t>(rt::toInt32(firstColumn), cLo);
  int64_t c1 = std::min<int64_t>(rt::toInt32(lastColumn), cHi);
  for (int64_t r = r0; r <= r1; ++r)
    for (int64_t c = c0; c <= c1; ++c)
      if (getTile(static_cast<int32_t>(c), static_cast<int32_t>(r))) return true;
  return false;
}

bool Grid::collideMask(Mask& other) {
  Entity& g = parentEntity();
  Entity& o = other.parentEntity();
  // Moves the other entity's box, less its origin, into the grid's local space, then adds the
  // grid's origin back.
  _rect->x = g.originX + (o.get_x() - o.originX - g.get_x());
  _rect->y = g.originY + (o.get_y() - o.originY - g.get_y());
  double tw = _tile.width, th = _tile.height;
  // Dividing by tile size gives tile coordinates. The - 1 keeps a box that ends on a tile edge out
  // of the next tile: x 16 and width 16 on 16-pixel tiles span 1 to 1.9375.
  return anySolid(_rect->x / tw, _rect->y / th, (_rect->x + o.width - 1) / tw,
                  (o.height + _rect->y - 1) / th);
}

bool Grid::collideHitbox(Hitbox& other) {
  Entity& g = parentEntity();
  Entity& o = other.parentEntity();
  // Works as collideMask does, but the hitbox's raw offset and size take the place of the entity's
  // origin and size, and the grid's own offset takes the place of its origin.
  _rect->x = _x + (o.get_x() - other.rawX() - g.get_x());
  _rect->y = _y + (o.get_y() - other.rawY() - g.get_y());
  double tw = _tile.width, th = _tile.height;
  return anySolid(_rect->x / tw, _rect->y / th, (_rect->x + other.rawWidth() - 1) / tw,
                  (other.rawHeight() + _rect->y - 1) / th);
}

bool Grid::collidePixelmask(Pixelmask&) {
  rt::trace("Grid", 399,
            "Pixelmasks will not work in this target due to hittest not being implemented in Plinth.");
  return false;
}

bool Grid::collideGrid(Grid& other) {
  Entity& p = parentEntity();
  Entity& op = other.parentEntity();
  double x1 = p.get_x() + _x, y1 = p.get_y() + _y;
  double x2 = x1 + _width, y2 = y1 + _height;
  double ox1 = op.get_x() + other._x, oy1 = op.get_y() + other._y;
  double ox2 = ox1 + other._width, oy2 = oy1 + other._height;
  if (x2 < ox1 || x1 > ox2 || y2 < oy1 || y1 > oy2) return false;

  double left = std::max(x1, ox1), top = std::max(y1, oy1);
  double right = std::min(x2, ox2), bottom = std::min(y2, oy2);
  double tw = get_tileWidth(), th = get_tileHeight();
  double otw = other.get_tileWidth(), oth = other.get_tileHeight();
  double stepW, stepH;
  // Steps follow the smaller tile size, and the start is snapped to the grid that has it. With
  // tiles 16 wide here and 8 wide there, the walk steps by 8 along the other grid's columns, so no
  // tile of either grid is skipped.
  if (tw < otw) {
    stepW = tw;
    left = rt::toInt32((left - x1) / stepW) * stepW + x1;
  } else {
    stepW = otw;
    left = rt::toInt32((left - ox1) / stepW) * stepW + ox1;
  }
  if (th < oth) {
    stepH = th;
    top = rt::toInt32((top - y1) / stepH) * stepH + y1;
  } else {
    stepH = oth;
    top = rt::toInt32((top - oy1) / stepH) * stepH + oy1;
  }
  // A negative tile size would step away from the far edge for ever.
  if (!(stepW > 0) || !(stepH > 0)) return false;

  auto index = [](double v, double tile) { return rt::toInt32(v / tile); };
  for (double y = top; y < bottom; y += stepH) {
    int32_t r1 = index(y - y1, th), r2 = index(y - y1 + stepH - 1, th);
    int32_t o1 = index(y - oy1, oth), o2 = index(y - oy1 + stepH - 1, oth);
    for (double x = left; x < right; x += stepW) {
      int32_t c1 = index(x - x1, tw), c2 = index(x - x1 + stepW - 1, tw);
      int32_t p1 = index(x - ox1, otw), p2 = index(x - ox1 + stepW - 1, otw);
      // Tests each corner of the step in both grids; both grids must be solid at the same place.
      if (getTile(c1, r1) && other.getTile(p1, o1)) return true;
      if (getTile(c2, r1) && other.getTile(p2, o1)) return true;
      if (getTile(c1, r2) && other.getTile(p1, o2)) return true;
      if (getTile(c2, r2) && other.getTile(p2, o2)) return true;
      if (x + stepW == x) break;  // too far out for the step to move
    }
    if (y + stepH == y) break;
  }
  return false;
}

void Grid::debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) {
  auto open = [this](int32_t c, int32_t r) { return !getTileXY(c, r); };
  // Draws only the solid tiles among those on screen, passing each a test for which cells are
  // empty.
  forEachVisibleTile(scaleX, scaleY, [&](int32_t c, int32_t r, double x, double y, double w, double h) {
    if (getTileXY(c, r)) drawSolidTile(graphics, c, r, x, y, w, h, open);
  });
}

const rt::ClassInfo& Grid::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.Grid", &Hitbox::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        // Reflection exposes usePositions, columns and rows as fields and the tile sizes as
        // read-only values.
        c.addMember("usePositions", rt::fieldMember<Grid, bool>(&Grid::usePositions));
        c.addMember("columns", rt::fieldMember<Grid, int32_t>(&Grid::columns));
        c.addMember("rows", rt::fieldMember<Grid, int32_t>(&Grid::rows));
        rt::Member tileWidth, tileHeight;
        tileWidth.get = [](rt::Object& o) { return rt::Value(static_cast<Grid&>(o).get_tileWidth()); };
        tileHeight.get = [](rt::Object& o) { return rt::Value(static_cast<Grid&>(o).get_tileHeight()); };
        c.addMember("tileWidth", tileWidth);
        c.addMember("tileHeight", tileHeight);
      });
  return info;
}

}  // namespace corvel::masks
