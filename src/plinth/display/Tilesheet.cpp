/*
 * Keeps a sheet's tile rectangles and turns a caller's float list into tile batches for a
 * Graphics. Both drawing paths first cut the list to whole records with batchLength. They then
 * take the shared_ptr that holds this sheet from owner() and hand the graphics a
 * Graphics::DrawTiles with it. drawTiles copies the floats into a list taken from the graphics,
 * while handOverTiles moves the caller's own list in and gives the caller another one back.
 */
#include "plinth/display/Tilesheet.hpp"

#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"

namespace plinth::display {

const rt::ClassInfo& Tilesheet::staticClassInfo() {
  static const rt::ClassInfo info("plinth.display.Tilesheet", &rt::Object::staticClassInfo());
  return info;
}

Tilesheet::Tilesheet(std::shared_ptr<BitmapData> bitmap) : bitmap_(std::move(bitmap)) {}

int32_t Tilesheet::addTileRect(const geom::Rectangle& rect, const geom::Point* center) {
  // Copies the fields into a new Rectangle and Point, so later changes to the caller's objects do
  // not move a registered tile.
  Tile t{geom::Rectangle(rect.x, rect.y, rect.width, rect.height), geom::Point()};
  if (center) t.center = geom::Point(center->x, center->y);
  tiles_.push_back(t);
  return static_cast<int32_t>(tiles_.size()) - 1;
}

const Tilesheet::Tile* Tilesheet::tile(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= tiles_.size()) return nullptr;
  return &tiles_[static_cast<size_t>(index)];
}

int32_t Tilesheet::recordSize(int32_t flags) {
  int32_t n = 3;
  // A 2 × 2 transform replaces scale and rotation, so TILE_TRANS_2x2 | TILE_SCALE gives 3 + 4 = 7
  // floats, not 8; the blend bits add nothing.
  if (flags & TILE_TRANS_2x2) {
    n += 4;
  } else {
    if (flags & TILE_SCALE) n += 1;
    if (flags & TILE_ROTATION) n += 1;
  }
  if (flags & TILE_RGB) n += 3;
  if (flags & TILE_ALPHA) n += 1;
  return n;
}

size_t Tilesheet::batchLength(size_t size, int32_t flags, int32_t count) const {
  size_t n = size;
  if (count >= 0 && static_cast<size_t>(count) < n) n = static_cast<size_t>(count);
  // Example: TILE_SCALE | TILE_ALPHA makes 5-float records, so 23 floats with count -1 give 23 −
  // 23 % 5 = 20 floats, which is four records.
  return n - n % static_cast<size_t>(recordSize(flags));
}

std::shared_ptr<const Tilesheet> Tilesheet::owner() const {
  // weak_from_this is empty unless a shared_ptr owns the sheet, so a sheet on the stack or made by
  // plain new reaches rt::fail.
  auto self = std::static_pointer_cast<const Tilesheet>(weak_from_this().lock());
  if (!self) rt::fail("a Tilesheet draws only when held by a shared_ptr");
  return self;
}

void Tilesheet::drawTiles(Graphics& graphics, const std::vector<double>& data, bool smooth, int32_t flags,
                          int32_t count) {
  size_t n = batchLength(data.size(), flags, count);
  if (n == 0) return;
  // Into a list the graphics gave back at its last clear, when it has one.
  std::vector<double> copy = graphics.takeTileList(n);
  copy.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
  graphics.drawTiles(Graphics::DrawTiles{owner(), std::move(copy), smooth, flags});
}

void Tilesheet::handOverTiles(Graphics& graphics, std::vector<double>& data, bool smooth, int32_t flags,
                              int32_t count) {
  size_t n = batchLength(data.size(), flags, count);
  if (n == 0) return;
  // Taken before data is touched, so if owner() fails the caller's list is still whole.
  auto self = owner();
  data.resize(n);
  graphics.drawTiles(Graphics::DrawTiles{std::move(self), std::move(data), smooth, flags});
  // The moved-from data gets a list from the graphics here, so the caller is not left holding a
  // moved-from vector.
  data = graphics.takeTileList(n);
}

}  // namespace plinth::display
