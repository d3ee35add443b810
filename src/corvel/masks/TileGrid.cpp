/*
 * Holds the geometry every tile-grid mask shares: the tile rectangle, the size in tiles and the
 * mask's offset, set once by the constructor. Subclasses convert pixel arguments with toTileIndex,
 * walk tile rectangles clipped to the grid with forEachTileInRect, and walk the tiles in the
 * camera's view for debug drawing with forEachVisibleTile, which passes each tile's scaled screen
 * box to drawSolidTile or similar drawing.
 */
#include "corvel/masks/TileGrid.hpp"

#include <algorithm>
#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::masks {

TileGrid::TileGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x,
                   int32_t y) {
  if (width == 0 || height == 0 || tileWidth == 0 || tileHeight == 0) rt::fail(kIllegalSize);
  // The scratch rectangle and points come from CV and are shared with other code that uses them.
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
  // The checks call virtual methods only when run, after construction, so a subclass's overrides
  // are the ones used.
  _check["com.corvel.Mask"] = [this](Mask& other) { return collideMask(other); };
  _check["com.corvel.masks.Hitbox"] = [this](Mask& other) {
    return collideHitbox(static_cast<Hitbox&>(other));
  };
}

int32_t TileGrid::get_tileWidth() const { return rt::toInt32(_tile.width); }

int32_t TileGrid::get_tileHeight() const { return rt::toInt32(_tile.height); }

bool TileGrid::checkTile(int32_t column, int32_t row) const {
  return column >= 0 && column < columns && row >= 0 && row < rows;
}

void TileGrid::toTileIndex(int32_t& column, int32_t& row) const {
  if (!usePositions) return;
  // Pixel position to tile index: 70 with 32-pixel tiles gives 2.
  column = rt::toInt32(column / _tile.width);
  row = rt::toInt32(row / _tile.height);
}

void TileGrid::forEachTileInRect(int32_t column, int32_t row, int32_t width, int32_t height,
                                 const std::function<void(int32_t, int32_t)>& visit) const {
  if (usePositions) {
    column = rt::toInt32(column / _tile.width);
    row = rt::toInt32(row / _tile.height);
    width = rt::toInt32(width / _tile.width);
    height = rt::toInt32(height / _tile.height);
  }
  // The far ends are summed in 64 bits so a huge width cannot overflow; column -1, width 3 clips
  // to columns 0 through 1.
  int64_t r0 = std::max<int64_t>(row, 0), r1 = std::min<int64_t>(int64_t{row} + height - 1, rows - 1);
  int64_t c0 = std::max<int64_t>(column, 0), c1 = std::min<int64_t>(int64_t{column} + width - 1, columns - 1);
  for (int64_t r = r0; r <= r1; ++r)
    for (int64_t c = c0; c <= c1; ++c) visit(static_cast<int32_t>(c), static_cast<int32_t>(r));
}

void TileGrid::forEachVisibleTile(
    double scaleX, double scaleY,
    const std::function<void(int32_t, int32_t, double, double, double, double)>& visit) {
  Entity& p = parentEntity();
  int32_t cw = get_tileWidth(), ch = get_tileHeight();
  // (ox, oy) is the grid's top-left relative to the camera, so a negative ox means the grid starts
  // left of the view.
  double ox = _x + p.get_x() - CV::camera->x, oy = _y + p.get_y() - CV::camera->y;
  // The first column in view: ox -70 with 32-pixel tiles gives floor(70/32) = 2.
  int64_t startColumn = rt::toInt32(std::floor(-ox / cw)), startRow = rt::toInt32(std::floor(-oy / ch));
  // One column beyond the screen's width in tiles, so a partly shown tile at the right edge is
  // still drawn.
  int64_t endColumn = startColumn + 1 + rt::toInt32(std::ceil(static_cast<double>(CV::width) / cw));
  int64_t endRow = startRow + 1 + rt::toInt32(std::ceil(static_cast<double>(CV::height) / ch));
  // The view lies wholly beside the grid, so nothing is visited.
  if (startColumn > columns || startRow > rows || endColumn < 0 || endRow < 0) return;
  startColumn = std::max<int64_t>(startColumn, 0);
  startRow = std::max<int64_t>(startRow, 0);
  endColumn = std::min<int64_t>(endColumn, columns);
  endRow = std::min<int64_t>(endRow, rows);
  for (int64_t r = startRow; r < endRow; ++r) {
    for (int64_t c = startColumn; c < endColumn; ++c) {
      double left = (ox + static_cast<double>(c) * cw) * scaleX,
             top = (oy + static_cast<double>(r) * ch) * scaleY;
      visit(static_cast<int32_t>(c), static_cast<int32_t>(r), left, top, cw * scaleX, ch * scaleY);
    }
  }
}

void TileGrid::drawSolidTile(plinth::display::Graphics& graphics, int32_t column, int32_t row, double left,
                             double top, double w, double h,
                             const std::function<bool(int32_t, int32_t)>& open) const {
  // A faint outline of the whole tile, then a strong edge only where the neighbour exists and is
  // open; the grid's outer edges get none.
  graphics.lineStyle(1, 0xFFFFFF, 0.3);
  graphics.drawRect(left, top, w, h);
  auto edge = [&](double ax, double ay, double bx, double by) {
    graphics.lineStyle(1, 0x0000FF);
    graphics.moveTo(ax, ay);
    graphics.lineTo(bx, by);
  };
  if (column < columns - 1 && open(column + 1, row)) edge(left + w, top, left + w, top + h);
  if (column > 0 && open(column - 1, row)) edge(left, top, left, top + h);
  if (row < rows - 1 && open(column, row + 1)) edge(left, top + h, left + w, top + h);
  if (row > 0 && open(column, row - 1)) edge(left, top, left + w, top);
}

}  // namespace corvel::masks
