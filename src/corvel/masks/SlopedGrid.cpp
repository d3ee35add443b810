/*
 * Keeps one shared, read-only record per tile in data[row][column] and answers collisions by
 * mapping a point or box into tile indexes, reading records through getTile and testing slope
 * records with collidePointInSlope. Hitboxes and general masks both reduce to collideBox on a
 * world-space box. setTile replaces a record whole rather than editing it, so every unset tile can
 * share the single empty record. Debug drawing uses the base's walk over visible tiles, outlining
 * solid tiles and drawing each slope's line.
 */
#include "corvel/masks/SlopedGrid.hpp"

#include <algorithm>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

SlopedGrid::SlopedGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x,
                       int32_t y)
    : TileGrid(width, height, tileWidth, tileHeight, x, y) {
  // Rows are the outer index, so lookups are data[row][column]; every cell starts as the shared
  // empty record.
  data.assign(static_cast<size_t>(rows),
              std::vector<std::shared_ptr<const Tile>>(static_cast<size_t>(columns), _emptyTile()));
}

const std::shared_ptr<const Tile>& SlopedGrid::_emptyTile() {
  // A function-local static is built once on first call, so every grid shares the same empty
  // record.
  static const std::shared_ptr<const Tile> empty = std::make_shared<const Tile>();
  return empty;
}

// Returns false when the converted indexes fall outside the grid, and callers then treat the
// position as empty.
bool SlopedGrid::toTileIndex(int32_t& column, int32_t& row) const {
  TileGrid::toTileIndex(column, row);
  // Only a negative tile size can take a position inside the grid outside it.
  return checkTile(column, row);
}

// The check runs before any pixel conversion, so with usePositions a position is first checked as
// if it were an index.
void SlopedGrid::setTile(int32_t column, int32_t row, TileType type, double slope, double yOffset) {
  if (!checkTile(column, row) || !toTileIndex(column, row)) return;
  Tile t;
  switch (type) {
    // TopLeft stores a line from the bottom-left corner rising one pixel per pixel, solid above
    // it; with 32-pixel tiles that is the top-left triangle.
    case TileType::TopLeft:
      t = Tile{TileType::AboveSlope, -1, _tile.height};
      break;
    case TileType::TopRight:
      t = Tile{TileType::AboveSlope, 1, 0};
      break;
    case TileType::BottomLeft:
      t = Tile{TileType::BelowSlope, 1, 0};
      break;
    case TileType::BottomRight:
      t = Tile{TileType::BelowSlope, -1, _tile.height};
      break;
    default:
      // For the other kinds the offset is scaled to pixels, e.g. 0.5 on 32-high tiles becomes 16.
      t = Tile{type, slope, yOffset * _tile.height};
      break;
  }
  data[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::make_shared<const Tile>(t);
}

std::shared_ptr<const Tile> SlopedGrid::getTile(int32_t column, int32_t row) const {
  // Invalid positions give the shared empty record rather than failing, so callers can read any
  // cell.
  if (!checkTile(column, row) || !toTileIndex(column, row)) return _emptyTile();
  return data[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void SlopedGrid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, TileType type,
                         double slope, double yOffset) {
  // setTile ignores every position outside the grid, so the walk can skip them.
  forEachTileInRect(column, row, width, height,
                    [&](int32_t c, int32_t r) { setTile(c, r, type, slope, yOffset); });
}

// Compares the point against the tile's line by cross-multiplying, which avoids dividing by the
// run. Example: tile at (0, 0), slope 1, offset 0, width 32, point (20, 10): a is 10·32 = 320, b
// is 20·32 = 640, so a ≤ b and an AboveSlope tile hits.
bool SlopedGrid::collidePointInSlope(double x1, double y1, double px, double py, const Tile& tile) const {
  double s = tile.slope, w = _tile.width;
  double y0 = y1 + tile.yOffset;
  // Kept in this form: for s = 0 the run is not a number and every comparison fails.
  double a = (py - y0) * ((x1 + s * w / s) - x1);
  double b = (px - x1) * ((y0 + s * w) - y0);
  if (tile.type == TileType::AboveSlope) return a <= b;
  if (tile.type == TileType::BelowSlope) return b < a;
  // Empty and Solid records reach here only through collidePoint's empty case, which must not hit.
  return false;
}

bool SlopedGrid::collidePoint(double x, double y) {
  Entity& p = parentEntity();
  // (gx, gy) is the grid's top-left corner in the world: the parent's position plus the mask
  // offset.
  double gx = p.get_x() + _x, gy = p.get_y() + _y;
  int32_t column = rt::toInt32((x - gx) / _tile.width), row = rt::toInt32((y - gy) / _tile.height);
  double tx = gx + column * _tile.width, ty = gy + row * _tile.height;
  std::shared_ptr<const Tile> t = getTile(column, row);
  // A solid tile hits anywhere in it; every other kind goes to the slope test, which is false for
  // empty tiles.
  if (t->type == TileType::Solid) return true;
  return collidePointInSlope(tx, ty, x, y, *t);
}

bool SlopedGrid::collideBox(double opx, double opy, double opw, double oph, double px, double py) {
  // The box's position relative to the grid's corner, kept in the shared scratch rectangle.
  _rect->x = opx - px;
  _rect->y = opy - py;
  double tw = _tile.width, th = _tile.height;
  int64_t firstColumn = rt::toInt32(_rect->x / tw), firstRow = rt::toInt32(_rect->y / th);
  // The minus one keeps a box ending on a tile edge out of the next tile: x 0 and width 32 with
  // 32-pixel tiles gives 31/32, so column 0 only.
  int64_t lastColumn = rt::toInt32((_rect->x + opw - 1) / tw),
          lastRow = rt::toInt32((_rect->y + oph - 1) / th);
  // Outside the grid (before any pixel conversion) every record is the empty one, which never hits.
  firstColumn = std::max<int64_t>(firstColumn, 0);
  firstRow = std::max<int64_t>(firstRow, 0);
  lastColumn = std::min<int64_t>(lastColumn, columns - 1);
  lastRow = std::min<int64_t>(lastRow, rows - 1);
  double cw = get_tileWidth(), ch = get_tileHeight();
  for (int64_t r = firstRow; r <= lastRow; ++r) {
    for (int64_t c = firstColumn; c <= lastColumn; ++c) {
      // (tx, ty) is this tile's top-left in the world, used both for clamping and for the slope
      // test.
      double tx = px + static_cast<double>(c) * tw, ty = py + static_cast<double>(r) * th;
      std::shared_ptr<const Tile> t = getTile(static_cast<int32_t>(c), static_cast<int32_t>(r));
      double x, y;
      switch (t->type) {
        case TileType::Solid:
          return true;
        case TileType::AboveSlope:
          // AboveSlope is solid above the line, so the box's top is tested, at the right edge when
          // the line falls to the right and at the left edge otherwise.
          x = t->slope > 0 ? opx + opw : opx;
          y = opy;
          break;
        case TileType::BelowSlope:
          // BelowSlope is solid below the line, so the box's bottom is tested, at the right edge
          // when the line rises to the right.
          x = t->slope < 0 ? opx + opw : opx;
          y = opy + oph;
          break;
        default:
          continue;
      }
      // Clamping moves the chosen corner into this tile, so a large box is tested at the tile's
      // nearest point instead of outside it.
      x = CV::clamp(x, tx, tx + cw);
      y = CV::clamp(y, ty, ty + ch);
      if (collidePointInSlope(tx, ty, x, y, *t)) return true;
    }
  }
  return false;
}

bool SlopedGrid::collideHitbox(Hitbox& other) {
  Entity& p = parentEntity();
  Entity& op = other.parentEntity();
  // Both boxes are in world coordinates: each parent's position plus its mask's raw offset.
  return collideBox(op.get_x() + other.rawX(), op.get_y() + other.rawY(), other.rawWidth(), other.rawHeight(),
                    p.get_x() + _x, p.get_y() + _y);
}

bool SlopedGrid::collideMask(Mask& other) {
  Entity& p = parentEntity();
  Entity& o = other.parentEntity();
  // For general masks the other box is taken from its entity's position, origin and size, and the
  // grid's corner from its parent's position plus origin.
  return collideBox(o.get_x() - o.originX, o.get_y() - o.originY, o.width, o.height, p.get_x() + p.originX,
                    p.get_y() + p.originY);
}

void SlopedGrid::drawSlope(plinth::display::Graphics& graphics, const Tile& tile, int32_t column, int32_t row,
                           double left, double top, double w, double h, double scaleY) {
  // yo is the line's scaled start height at the tile's left edge; big is the tile height, which
  // decides where the line enters and leaves the box.
  double s = tile.slope, yo = tile.yOffset * scaleY, big = get_tileHeight();
  double bottom = top + h;
  auto kindAt = [&](int32_t c, int32_t r) {
    return data[static_cast<size_t>(r)][static_cast<size_t>(c)]->type;
  };
  // The last and first rows count as having solid neighbours, so the grid's edge gets a boundary
  // line too.
  bool solidBelow = row == rows - 1 || kindAt(column, row + 1) == TileType::Solid;
  bool solidAbove = row == 0 || kindAt(column, row - 1) == TileType::Solid;
  auto line = [&](double ax, double ay, double bx, double by) {
    graphics.moveTo(ax, ay);
    graphics.lineTo(bx, by);
  };
  double sx, sy, n;
  // Start height inside the tile: the line begins at the left edge and e is its height at the
  // right edge.
  if (yo >= 0 && yo <= big) {
    double e = s * w + yo;
    sx = left;
    sy = top + yo;
    if (e > big) {
      // The line leaves through the bottom: slope 0.5, start 24, height 32 gives n = 16, so it
      // reaches the bottom 16 pixels in, and the rest of the bottom edge is drawn when the tile
      // below is solid.
      n = (big - yo) / s;
      if (solidBelow) line(left + n, bottom, left + w, bottom);
    } else if (e < 0) {
      n = -yo / s;
      if (solidAbove) line(left + n, top, left + w, top);
    } else {
      n = w;
    }
  } else if (yo > big) {
    // Start below the tile: the line enters through the bottom, d pixels from the left, and the
    // bottom edge up to there is drawn against a solid tile below.
    double d = (big - yo) / s;
    sx = left + d;
    sy = bottom;
    n = w - d;
    if (solidBelow) line(left, bottom, left + d, bottom);
  } else {
    // Start above the tile: the line enters through the top at d pixels from the left.
    double d = -yo / s;
    sx = left + d;
    sy = top;
    n = w - d;
    if (solidAbove) line(left, top, left + d, top);
  }
  graphics.lineStyle(1, 0x0000FF);
  // The slope itself, from its entry point across n pixels of width.
  line(sx, sy, sx + n, sy + s * n);
}

void SlopedGrid::debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) {
  auto open = [this](int32_t c, int32_t r) {
    // Only empty neighbours count as open, so no edge is drawn between a solid tile and a slope.
    return data[static_cast<size_t>(r)][static_cast<size_t>(c)]->type == TileType::Empty;
  };
  forEachVisibleTile(scaleX, scaleY, [&](int32_t c, int32_t r, double left, double top, double w, double h) {
    const Tile& t = *data[static_cast<size_t>(r)][static_cast<size_t>(c)];
    if (t.type == TileType::Solid)
      drawSolidTile(graphics, c, r, left, top, w, h, open);
    else if (t.type == TileType::AboveSlope || t.type == TileType::BelowSlope)
      drawSlope(graphics, t, c, r, left, top, w, h, scaleY);
  });
}

const rt::ClassInfo& SlopedGrid::staticClassInfo() {
  // Registered under Hitbox, the grids' run-time base; tileWidth and tileHeight have a getter
  // only, so they are read-only.
  static const rt::ClassInfo info(
      "com.corvel.masks.SlopedGrid", &Hitbox::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("usePositions", rt::fieldMember<SlopedGrid, bool>(&SlopedGrid::usePositions));
        c.addMember("columns", rt::fieldMember<SlopedGrid, int32_t>(&SlopedGrid::columns));
        c.addMember("rows", rt::fieldMember<SlopedGrid, int32_t>(&SlopedGrid::rows));
        rt::Member tileWidth, tileHeight;
        tileWidth.get = [](rt::Object& o) { return rt::Value(static_cast<SlopedGrid&>(o).get_tileWidth()); };
        tileHeight.get = [](rt::Object& o) {
          return rt::Value(static_cast<SlopedGrid&>(o).get_tileHeight());
        };
        c.addMember("tileWidth", tileWidth);
        c.addMember("tileHeight", tileHeight);
      });
  return info;
}

}  // namespace corvel::masks
