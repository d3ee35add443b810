#include "corvel/masks/SlopedGrid.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/masks/Grid.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

SlopedGrid::SlopedGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x,
                       int32_t y) {
  if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0) rt::fail(Grid::kIllegalSize);
  _rect = CV::rect;
  _point = CV::point;
  _point2 = CV::point2;
  // Negative sizes are accepted, but never give a negative number of tiles.
  columns = std::max(0, rt::toInt32(static_cast<double>(width) / tileWidth));
  rows = std::max(0, rt::toInt32(static_cast<double>(height) / tileHeight));
  _tile.setTo(0, 0, tileWidth, tileHeight);
  _x = x;
  _y = y;
  _width = width;
  _height = height;
  _check["com.corvel.Mask"] = [this](Mask& other) { return collideMask(other); };
  _check["com.corvel.masks.Hitbox"] = [this](Mask& other) {
    return collideHitbox(static_cast<Hitbox&>(other));
  };
  data.assign(static_cast<size_t>(rows),
              std::vector<std::shared_ptr<const Tile>>(static_cast<size_t>(columns), _emptyTile()));
}

const std::shared_ptr<const Tile>& SlopedGrid::_emptyTile() {
  static const std::shared_ptr<const Tile> empty = std::make_shared<const Tile>();
  return empty;
}

int32_t SlopedGrid::get_tileWidth() const { return rt::toInt32(_tile.width); }

int32_t SlopedGrid::get_tileHeight() const { return rt::toInt32(_tile.height); }

bool SlopedGrid::checkTile(int32_t column, int32_t row) const {
  return column >= 0 && column < columns && row >= 0 && row < rows;
}

bool SlopedGrid::toTileIndex(int32_t& column, int32_t& row) const {
  if (usePositions) {
    column = rt::toInt32(column / _tile.width);
    row = rt::toInt32(row / _tile.height);
  }
  // Only a negative tile size can take a position inside the grid outside it.
  return checkTile(column, row);
}

void SlopedGrid::setTile(int32_t column, int32_t row, TileType type, double slope, double yOffset) {
  if (!checkTile(column, row) || !toTileIndex(column, row)) return;
  Tile t;
  switch (type) {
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
      t = Tile{type, slope, yOffset * _tile.height};
      break;
  }
  data[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::make_shared<const Tile>(t);
}

std::shared_ptr<const Tile> SlopedGrid::getTile(int32_t column, int32_t row) const {
  if (!checkTile(column, row) || !toTileIndex(column, row)) return _emptyTile();
  return data[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void SlopedGrid::setRect(int32_t column, int32_t row, int32_t width, int32_t height, TileType type,
                         double slope, double yOffset) {
  if (usePositions) {
    column = rt::toInt32(column / _tile.width);
    row = rt::toInt32(row / _tile.height);
    width = rt::toInt32(width / _tile.width);
    height = rt::toInt32(height / _tile.height);
  }
  // setTile ignores every position outside the grid, so the walk can skip them.
  int64_t r0 = std::max<int64_t>(row, 0), r1 = std::min<int64_t>(int64_t{row} + height - 1, rows - 1);
  int64_t c0 = std::max<int64_t>(column, 0), c1 = std::min<int64_t>(int64_t{column} + width - 1, columns - 1);
  for (int64_t r = r0; r <= r1; ++r)
    for (int64_t c = c0; c <= c1; ++c)
      setTile(static_cast<int32_t>(c), static_cast<int32_t>(r), type, slope, yOffset);
}

bool SlopedGrid::collidePointInSlope(double x1, double y1, double px, double py, const Tile& tile) const {
  double s = tile.slope, w = _tile.width;
  double y0 = y1 + tile.yOffset;
  // Kept in this form: for s = 0 the run is not a number and every comparison fails.
  double a = (py - y0) * ((x1 + s * w / s) - x1);
  double b = (px - x1) * ((y0 + s * w) - y0);
  if (tile.type == TileType::AboveSlope) return a <= b;
  if (tile.type == TileType::BelowSlope) return b < a;
  return false;
}

bool SlopedGrid::collidePoint(double x, double y) {
  Entity& p = parentEntity();
  double gx = p.get_x() + _x, gy = p.get_y() + _y;
  int32_t column = rt::toInt32((x - gx) / _tile.width), row = rt::toInt32((y - gy) / _tile.height);
  double tx = gx + column * _tile.width, ty = gy + row * _tile.height;
  std::shared_ptr<const Tile> t = getTile(column, row);
  if (t->type == TileType::Solid) return true;
  return collidePointInSlope(tx, ty, x, y, *t);
}

bool SlopedGrid::collideBox(double opx, double opy, double opw, double oph, double px, double py) {
  _rect->x = opx - px;
  _rect->y = opy - py;
  double tw = _tile.width, th = _tile.height;
  int64_t firstColumn = rt::toInt32(_rect->x / tw), firstRow = rt::toInt32(_rect->y / th);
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
      double tx = px + static_cast<double>(c) * tw, ty = py + static_cast<double>(r) * th;
      std::shared_ptr<const Tile> t = getTile(static_cast<int32_t>(c), static_cast<int32_t>(r));
      double x, y;
      switch (t->type) {
        case TileType::Solid:
          return true;
        case TileType::AboveSlope:
          x = t->slope > 0 ? opx + opw : opx;
          y = opy;
          break;
        case TileType::BelowSlope:
          x = t->slope < 0 ? opx + opw : opx;
          y = opy + oph;
          break;
        default:
          continue;
      }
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
  return collideBox(op.get_x() + other.rawX(), op.get_y() + other.rawY(), other.rawWidth(), other.rawHeight(),
                    p.get_x() + _x, p.get_y() + _y);
}

bool SlopedGrid::collideMask(Mask& other) {
  Entity& p = parentEntity();
  Entity& o = other.parentEntity();
  return collideBox(o.get_x() - o.originX, o.get_y() - o.originY, o.width, o.height, p.get_x() + p.originX,
                    p.get_y() + p.originY);
}

void SlopedGrid::drawSlope(plinth::display::Graphics& graphics, const Tile& tile, int32_t column, int32_t row,
                           double left, double top, double w, double h, double scaleY) {
  double s = tile.slope, yo = tile.yOffset * scaleY, big = get_tileHeight();
  double bottom = top + h;
  auto kindAt = [&](int32_t c, int32_t r) {
    return data[static_cast<size_t>(r)][static_cast<size_t>(c)]->type;
  };
  bool solidBelow = row == rows - 1 || kindAt(column, row + 1) == TileType::Solid;
  bool solidAbove = row == 0 || kindAt(column, row - 1) == TileType::Solid;
  auto line = [&](double ax, double ay, double bx, double by) {
    graphics.moveTo(ax, ay);
    graphics.lineTo(bx, by);
  };
  double sx, sy, n;
  if (yo >= 0 && yo <= big) {
    double e = s * w + yo;
    sx = left;
    sy = top + yo;
    if (e > big) {
      n = (big - yo) / s;
      if (solidBelow) line(left + n, bottom, left + w, bottom);
    } else if (e < 0) {
      n = -yo / s;
      if (solidAbove) line(left + n, top, left + w, top);
    } else {
      n = w;
    }
  } else if (yo > big) {
    double d = (big - yo) / s;
    sx = left + d;
    sy = bottom;
    n = w - d;
    if (solidBelow) line(left, bottom, left + d, bottom);
  } else {
    double d = -yo / s;
    sx = left + d;
    sy = top;
    n = w - d;
    if (solidAbove) line(left, top, left + d, top);
  }
  graphics.lineStyle(1, 0x0000FF);
  line(sx, sy, sx + n, sy + s * n);
}

void SlopedGrid::debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) {
  Entity& p = parentEntity();
  int32_t cw = get_tileWidth(), ch = get_tileHeight();
  double ox = _x + p.get_x() - CV::camera->x, oy = _y + p.get_y() - CV::camera->y;
  int64_t startColumn = rt::toInt32(std::floor(-ox / cw)), startRow = rt::toInt32(std::floor(-oy / ch));
  int64_t endColumn = startColumn + 1 + rt::toInt32(std::ceil(static_cast<double>(CV::width) / cw));
  int64_t endRow = startRow + 1 + rt::toInt32(std::ceil(static_cast<double>(CV::height) / ch));
  if (startColumn > columns || startRow > rows || endColumn < 0 || endRow < 0) return;
  startColumn = std::max<int64_t>(startColumn, 0);
  startRow = std::max<int64_t>(startRow, 0);
  endColumn = std::min<int64_t>(endColumn, columns);
  endRow = std::min<int64_t>(endRow, rows);
  auto kindAt = [&](int64_t c, int64_t r) {
    return data[static_cast<size_t>(r)][static_cast<size_t>(c)]->type;
  };
  for (int64_t r = startRow; r < endRow; ++r) {
    for (int64_t c = startColumn; c < endColumn; ++c) {
      const Tile& t = *data[static_cast<size_t>(r)][static_cast<size_t>(c)];
      double left = (ox + static_cast<double>(c) * cw) * scaleX,
             top = (oy + static_cast<double>(r) * ch) * scaleY;
      double w = cw * scaleX, h = ch * scaleY;
      if (t.type == TileType::Solid) {
        graphics.lineStyle(1, 0xFFFFFF, 0.3);
        graphics.drawRect(left, top, w, h);
        auto edge = [&](double ax, double ay, double bx, double by) {
          graphics.lineStyle(1, 0x0000FF);
          graphics.moveTo(ax, ay);
          graphics.lineTo(bx, by);
        };
        if (c < columns - 1 && kindAt(c + 1, r) == TileType::Empty) edge(left + w, top, left + w, top + h);
        if (c > 0 && kindAt(c - 1, r) == TileType::Empty) edge(left, top, left, top + h);
        if (r < rows - 1 && kindAt(c, r + 1) == TileType::Empty) edge(left, top + h, left + w, top + h);
        if (r > 0 && kindAt(c, r - 1) == TileType::Empty) edge(left, top, left + w, top);
      } else if (t.type == TileType::AboveSlope || t.type == TileType::BelowSlope) {
        drawSlope(graphics, t, static_cast<int32_t>(c), static_cast<int32_t>(r), left, top, w, h, scaleY);
      }
    }
  }
}

const rt::ClassInfo& SlopedGrid::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.masks.SlopedGrid", &Hitbox::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        c.addMember("usePositions", rt::fieldMember(&SlopedGrid::usePositions));
        c.addMember("columns", rt::fieldMember(&SlopedGrid::columns));
        c.addMember("rows", rt::fieldMember(&SlopedGrid::rows));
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
