#pragma once
// Tile rectangles over one bitmap, drawn in batches into a Graphics. A batch is
// a flat list of floats, one record per tile: x, y, tile index, then by the
// flags a scale, a rotation or a 2 × 2 transform (a, b, c, d), red, green,
// blue and alpha. A tile's point (u, v), taken from its centre point (the
// top-left corner when it has none), lands at
// (x + a·u + c·v, y + b·u + d·v).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/Object.hpp"

namespace plinth::display {

class BitmapData;
class Graphics;

class Tilesheet : public rt::Object {
  RT_CLASS
 public:
  static constexpr int32_t TILE_SCALE = 0x1;
  static constexpr int32_t TILE_ROTATION = 0x2;
  static constexpr int32_t TILE_RGB = 0x4;
  static constexpr int32_t TILE_ALPHA = 0x8;
  static constexpr int32_t TILE_TRANS_2x2 = 0x10;
  static constexpr int32_t TILE_BLEND_NORMAL = 0x0;
  static constexpr int32_t TILE_BLEND_ADD = 0x10000;
  static constexpr int32_t TILE_BLEND_MULTIPLY = 0x20000;
  static constexpr int32_t TILE_BLEND_SCREEN = 0x40000;
  static constexpr int32_t TILE_BLEND_MASK = 0xF0000;

  struct Tile {
    geom::Rectangle rect;
    geom::Point center;  // (0, 0) when registered without one
  };

  explicit Tilesheet(std::shared_ptr<BitmapData> bitmap);

  // Registers a copy of the rectangle (and centre point); the index counts
  // from 0 in registration order.
  int32_t addTileRect(const geom::Rectangle& rect, const geom::Point* center = nullptr);

  // Appends a tile batch to the graphics: the first `count` floats of data
  // (all of them when count < 0), copied, so the caller may rewrite its list
  // at once. Records cut short at the end are dropped.
  void drawTiles(Graphics& graphics, const std::vector<double>& data, bool smooth = false, int32_t flags = 0,
                 int32_t count = -1);
  // The same batch without a copy: the graphics takes the list itself, and
  // `data` comes back holding another list for the caller's next records, one
  // of the graphics' lists from before its last clear when it has one (its
  // floats are stale). A caller that hands its list over every frame, between
  // clears of the same graphics, thus neither copies nor allocates.
  void handOverTiles(Graphics& graphics, std::vector<double>& data, bool smooth = false, int32_t flags = 0,
                     int32_t count = -1);

  const std::shared_ptr<BitmapData>& bitmap() const { return bitmap_; }
  int32_t numTiles() const { return static_cast<int32_t>(tiles_.size()); }
  // None outside the registered range.
  const Tile* tile(int32_t index) const;
  const std::vector<Tile>& tiles() const { return tiles_; }

  // Floats per record for these flags.
  static int32_t recordSize(int32_t flags);

 private:
  // The floats of whole records among the first `count` of `size`; a
  // shared_ptr to this sheet for the batch (an error when none owns it).
  size_t batchLength(size_t size, int32_t flags, int32_t count) const;
  std::shared_ptr<const Tilesheet> owner() const;

  std::shared_ptr<BitmapData> bitmap_;
  std::vector<Tile> tiles_;
};

}  // namespace plinth::display
