#pragma once
// A tile-grid mask: a rectangle of equal tiles, each solid or empty, placed at
// the mask's offset from its parent. Filled by tile, by rectangle, from text
// or from an array of integers; saved to text.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "corvel/masks/TileGrid.hpp"
#include "plinth/geom/Point.hpp"

namespace corvel::masks {

class Pixelmask;

class Grid : public TileGrid {
  RT_CLASS
 public:
  // Any size of 0 raises kIllegalSize.
  Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0, int32_t y = 0);

  // Rows grow when a tile in them is written; past a row's end reads as empty.
  std::vector<std::vector<uint8_t>> data;

  bool collideMask(Mask& other) override;
  bool collideHitbox(Hitbox& other) override;
  void debugDraw(plinth::display::Graphics& graphics, double scaleX, double scaleY) override;

  virtual void setTile(int32_t column = 0, int32_t row = 0, bool solid = true);
  // Outside the grid nothing happens.
  virtual void setTileXY(int32_t column = 0, int32_t row = 0, bool solid = true);
  virtual void clearTile(int32_t column = 0, int32_t row = 0) { setTile(column, row, false); }
  virtual bool getTile(int32_t column = 0, int32_t row = 0) const;
  virtual bool getTileXY(int32_t column = 0, int32_t row = 0) const;
  // A width or height below 1 does nothing.
  virtual void setRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1,
                       bool solid = true);
  virtual void clearRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1) {
    setRect(column, row, width, height, false);
  }
  // Entries are integers (decimal or "0x" hex): above 0 is solid, else empty;
  // empty entries leave their tile as it is.
  virtual void loadFromString(const std::string& str, const std::string& columnSep = ",",
                              const std::string& rowSep = "\n");
  virtual void loadFrom2DArray(const std::vector<std::vector<int32_t>>& array);
  virtual std::string saveToString(const std::string& columnSep = ",", const std::string& rowSep = "\n",
                                   const std::string& solid = "true",
                                   const std::string& empty = "false") const;
  // Same size, tiles and offset; usePositions is not copied.
  [[nodiscard]] virtual std::shared_ptr<Grid> clone() const;
  // Writes a trace line: there is no pixel test against a grid.
  virtual bool collidePixelmask(Pixelmask& other);
  virtual bool collideGrid(Grid& other);
  virtual void squareProjection(const plinth::geom::Point& axis, plinth::geom::Point& point) const;

 private:
  // Any tile solid in the inclusive index ranges.
  bool anySolid(double firstColumn, double firstRow, double lastColumn, double lastRow) const;
};

}  // namespace corvel::masks
