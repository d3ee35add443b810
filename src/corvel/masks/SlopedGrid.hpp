#pragma once
// A tile-grid mask whose tiles may be solid on one side of a straight slope,
// for ramps and hills. Tiles never set share one empty record.
#include <cstdint>
#include <memory>
#include <vector>

#include "corvel/masks/Tile.hpp"
#include "corvel/masks/TileGrid.hpp"

namespace corvel::masks {

class SlopedGrid : public TileGrid {
  RT_CLASS
 public:
  // Any size of 0 raises "Illegal Grid, sizes cannot be 0.".
  SlopedGrid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0,
             int32_t y = 0);

  // The record of every tile that was never set, and of every position outside a grid.
  static const std::shared_ptr<const Tile>& _emptyTile();

  std::vector<std::vector<std::shared_ptr<const Tile>>> data;

  bool collideMask(Mask& other) override;
  bool collideHitbox(Hitbox& other) override;
  void debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) override;

  // Whether the world point lies in a solid part.
  virtual bool collidePoint(double x, double y);
  // The slope test of `tile` placed with its top-left corner at (x1, y1). A slope
  // of 0 never hits: the line's run is computed as a rise over the slope.
  virtual bool collidePointInSlope(double x1, double y1, double px, double py, const Tile& tile) const;
  // The shorthand kinds store fixed slopes and offsets in pixels; for the other
  // kinds the offset is given in tile heights. Positions outside the grid, before
  // any pixel conversion, are ignored.
  virtual void setTile(int32_t column = 0, int32_t row = 0, TileType type = TileType::Solid, double slope = 0,
                       double yOffset = 0);
  virtual void clearTile(int32_t column = 0, int32_t row = 0) { setTile(column, row, TileType::Empty); }
  virtual std::shared_ptr<const Tile> getTile(int32_t column = 0, int32_t row = 0) const;
  virtual void setRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1,
                       TileType type = TileType::Solid, double slope = 0, double yOffset = 0);
  virtual void clearRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1) {
    setRect(column, row, width, height, TileType::Empty);
  }
  // The box with top-left (opx, opy) against the tiles starting at (px, py); a
  // sloped tile is tested with the one corner that reaches furthest into it.
  virtual bool collideBox(double opx, double opy, double opw, double oph, double px, double py);

 private:
  // Converts pixel positions to tile indexes when usePositions is set; false
  // when the result lies outside the grid. Hides the base's conversion.
  bool toTileIndex(int32_t& column, int32_t& row) const;
  void drawSlope(plinth::display::Graphics& graphics, const Tile& tile, int32_t column, int32_t row,
                 double left, double top, double w, double h, double scaleY);
};

}  // namespace corvel::masks
