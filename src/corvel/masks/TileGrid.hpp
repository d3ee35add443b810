#pragma once
// What the tile-grid masks share: a rectangle of equal tiles placed at the
// mask's offset from its parent, its size in tiles, and the walks over tile
// rectangles and over the tiles in view. Not a run-time class of its own: each
// grid keeps Hitbox as its run-time base.
#include <cstdint>
#include <functional>
#include <memory>

#include "corvel/masks/Hitbox.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"

namespace corvel::masks {

class TileGrid : public Hitbox {
 public:
  static constexpr const char* kIllegalSize = "Illegal Grid, sizes cannot be 0.";

  // When set, tile arguments of the tile and rectangle methods are pixels.
  bool usePositions = false;
  int32_t columns = 0;
  int32_t rows = 0;

  virtual bool checkTile(int32_t column, int32_t row) const;
  virtual int32_t get_tileWidth() const;
  virtual int32_t get_tileHeight() const;

  const plinth::geom::Rectangle& tile() const { return _tile; }

 protected:
  // Any size of 0 raises kIllegalSize.
  TileGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x, int32_t y);

  // Converts pixel positions to tile indexes when usePositions is set.
  void toTileIndex(int32_t& column, int32_t& row) const;
  // Calls visit(column, row) for each tile of the rectangle that lies in the
  // grid, row by row; with usePositions the rectangle is in pixels. A width or
  // height below 1 visits nothing.
  void forEachTileInRect(int32_t column, int32_t row, int32_t width, int32_t height,
                         const std::function<void(int32_t, int32_t)>& visit) const;
  // Calls visit(column, row, left, top, w, h) for each tile in the camera's
  // view, with its box on screen scaled.
  void forEachVisibleTile(double scaleX, double scaleY,
                          const std::function<void(int32_t, int32_t, double, double, double, double)>& visit);
  // A solid tile's box, with an edge on each side whose neighbour in the grid is open.
  void drawSolidTile(plinth::display::Graphics& graphics, int32_t column, int32_t row, double left,
                     double top, double w, double h, const std::function<bool(int32_t, int32_t)>& open) const;

  plinth::geom::Rectangle _tile;
  std::shared_ptr<plinth::geom::Rectangle> _rect;
  std::shared_ptr<plinth::geom::Point> _point;
  std::shared_ptr<plinth::geom::Point> _point2;
};

}  // namespace corvel::masks
