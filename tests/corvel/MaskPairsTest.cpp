/*
 * Checks collision answers for pairs of mask kinds placed on entities, through a table of named
 * cases and a kind-by-kind matrix. Each case builds its two masks inside a MaskWorld, which keeps
 * the owning entities alive while the masks are in use. Both tests ask each mask to collide with
 * the other, so both lookup orders must give the same answer. The cases pin edge rules with exact
 * numbers: boxes and circles that only touch miss, polygons that touch hit, and grid walks
 * truncate tile indexes. The matrix test also swaps in a trace handler to count the messages
 * raised when a grid meets a pixel mask.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "MaskFixtures.hpp"
#include "corvel/masks/Grid.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "corvel/masks/Masklist.hpp"
#include "corvel/masks/Pixelmask.hpp"
#include "corvel/masks/SlopedGrid.hpp"
#include "rt/Trace.hpp"

namespace corvel {
namespace {

using namespace masks;
using masks::TileType;  // not the tile-source type of the same name
using testing::MaskWorld;

// One named pair: make builds both masks in the given world, and expect is the answer required
// from both collide orders.
struct PairCase {
  const char* name;
  std::function<std::pair<std::shared_ptr<Mask>, std::shared_ptr<Mask>>(MaskWorld&)> make;
  bool expect;
};

// Builds a size × size grid of 10-pixel tiles at (x, y) with the listed (column, row) tiles set
// solid; with the default size of 30 that is a 3 × 3 tile grid.
std::shared_ptr<Grid> grid10(MaskWorld& w, double x, double y,
                             std::initializer_list<std::pair<int, int>> solid, int32_t size = 30) {
  auto g = w.at(x, y, std::make_shared<Grid>(size, size, 10, 10));
  for (auto [c, r] : solid) g->setTile(c, r);
  return g;
}

// A 32 × 32 sloped grid of 16-pixel tiles at the origin with only tile (0, 0) set, so each case's
// geometry is read against the first tile's 0..16 square.
std::shared_ptr<SlopedGrid> sloped16(MaskWorld& w, TileType type, double slope = 0, double offset = 0) {
  auto g = w.at(0, 0, std::make_shared<SlopedGrid>(32, 32, 16, 16));
  g->setTile(0, 0, type, slope, offset);
  return g;
}

// Pixel mask at (x, y), by default a fully opaque 4 × 4 bitmap; the default argument is built anew
// on each call, so cases that edit their own bitmap never share one.
std::shared_ptr<Pixelmask> pixels(
    MaskWorld& w, double x, double y,
    std::shared_ptr<plinth::display::BitmapData> bitmap = testing::opaqueBitmap(4, 4)) {
  return w.at(x, y, std::make_shared<Pixelmask>(bitmap));
}

using P = std::pair<std::shared_ptr<Mask>, std::shared_ptr<Mask>>;

// Held in a function-local static, so the case list is built once on first use and stays alive for
// the whole program.
const std::vector<PairCase>& pairCases() {
  static const std::vector<PairCase> cases = {
      // Box edges are strict, for boxes and entity boxes alike.
      {"H-H apart",
       [](MaskWorld& w) {
         // Boxes at x 0 and x 10 span [0, 10) and [10, 20): they share only the edge at 10, so
         // they miss; moving the second box to 9 overlaps one pixel.
         return P{w.at(0, 0, std::make_shared<Hitbox>(10, 10)),
                  w.at(10, 0, std::make_shared<Hitbox>(10, 10))};
       },
       false},
      {"H-H overlap",
       [](MaskWorld& w) {
         return P{w.at(0, 0, std::make_shared<Hitbox>(10, 10)), w.at(9, 0, std::make_shared<Hitbox>(10, 10))};
       },
       true},
      {"M-M apart",
       [](MaskWorld& w) {
         // Entity boxes with origin (5, 5) span x - 5 to x + 5, so boxes at 0 and 10 meet only at
         // x 5.
         return P{w.plain(0, 0, 10, 10, 5, 5), w.plain(10, 0, 10, 10, 5, 5)};
       },
       false},
      {"M-M overlap",
       [](MaskWorld& w) {
         return P{w.plain(0, 0, 10, 10, 5, 5), w.plain(9, 0, 10, 10, 5, 5)};
       },
       true},
      // Polygons: touching intervals collide.
      {"P-P touching",
       [](MaskWorld& w) {
         // Squares spanning 0..10 and 10..20 share the edge at 10, which the polygon test counts
         // as a hit, unlike boxes; at 10.5 there is a half-pixel gap.
         return P{w.square(0, 0, 10), w.square(10, 0, 10)};
       },
       true},
      {"P-P apart",
       [](MaskWorld& w) {
         return P{w.square(0, 0, 10), w.square(10.5, 0, 10)};
       },
       false},
      {"P-H inside bounds, outside diamond",
       [](MaskWorld& w) {
         // The diamond's upper-left edge is x + y = 10; the 4 × 4 box's far corner (4, 4) sums to
         // 8, inside the diamond's bounds but outside the diamond, while the 6 × 6 box's corner
         // (6, 6) sums to 12 and crosses the edge.
         return P{w.at(0, 0, Polygon::createFromArray({0, 10, 10, 0, 20, 10, 10, 20})),
                  w.at(0, 0, std::make_shared<Hitbox>(4, 4))};
       },
       false},
      {"P-H across the diamond's edge",
       [](MaskWorld& w) {
         return P{w.at(0, 0, Polygon::createFromArray({0, 10, 10, 0, 20, 10, 10, 20})),
                  w.at(0, 0, std::make_shared<Hitbox>(6, 6))};
       },
       true},
      {"P-M honours the origin",
       [](MaskWorld& w) {
         // Origin (5, 5) at x 14 puts the box at 9..19, overlapping the 0..10 square; at 15.5 the
         // box starts at 10.5, past the square's edge.
         return P{w.square(0, 0, 10), w.plain(14, 5, 10, 10, 5, 5)};
       },
       true},
      {"P-M past the origin",
       [](MaskWorld& w) {
         return P{w.square(0, 0, 10), w.plain(15.5, 5, 10, 10, 5, 5)};
       },
       false},
      // Circles read an entity box from the position, without its origin.
      {"C-M ignores the origin",
       [](MaskWorld& w) {
         // The radius-2 circle at x 97 reaches 99; with the origin subtracted the box would start
         // at 95 and hit, but read from the position it starts at 100, so the expected miss shows
         // the origin is ignored.
         return P{w.circle(2, 97, 5), w.plain(100, 0, 10, 10, 5, 0)};
       },
       false},
      {"C-H edge at hw+R",
       [](MaskWorld& w) {
         // The box's centre is (5, 5) with half width 5; the circle's centre at x -5 is 10 = 5 + 5
         // away, and that equality counts as a hit.
         return P{w.circle(5, -5, 5), w.at(0, 0, std::make_shared<Hitbox>(10, 10))};
       },
       true},
      {"C-H corner at R",
       [](MaskWorld& w) {
         // From centre (13, 14) to the box corner (10, 10) is a 3-4-5 triangle, exactly the
         // radius, which hits; from (14, 14) the distance is about 5.66, which misses.
         return P{w.circle(5, 13, 14), w.at(0, 0, std::make_shared<Hitbox>(10, 10))};
       },
       true},
      {"C-H corner beyond R",
       [](MaskWorld& w) {
         return P{w.circle(5, 14, 14), w.at(0, 0, std::make_shared<Hitbox>(10, 10))};
       },
       false},
      {"C-C touching",
       [](MaskWorld& w) {
         // Centres 20 apart with radii 10 + 10 only touch and do not collide, unlike the
         // circle-box edge case above; 19.9 apart they overlap.
         return P{w.circle(10, 0, 0), w.circle(10, 20, 0)};
       },
       false},
      {"C-C overlap",
       [](MaskWorld& w) {
         return P{w.circle(10, 0, 0), w.circle(10, 19.9, 0)};
       },
       true},
      {"C-P centre inside, radius 0",
       [](MaskWorld& w) {
         // A zero-radius circle still hits when its centre lies inside the square.
         return P{w.circle(0, 5, 5), w.square(0, 0, 10)};
       },
       true},
      {"C-P touching an edge",
       [](MaskWorld& w) {
         // The square's right edge is x 10 and the centre is 5 from it, equal to the radius, which
         // hits; at 15.01 the centre is 5.01 away.
         return P{w.circle(5, 15, 5), w.square(0, 0, 10)};
       },
       true},
      {"C-P just off an edge",
       [](MaskWorld& w) {
         return P{w.circle(5, 15.01, 5), w.square(0, 0, 10)};
       },
       false},
      // The grid walk leaves out a tile the circle only touches.
      // Tiles wider than tall: row 3 of 10 × 5 tiles starts at y = 15.
      {"P-G flat tiles, the square inside row 3",
       [](MaskWorld& w) {
         // Tile (0, 3) covers x 0..10 and y 15..20; the 3-pixel square at y 16 spans 16..19,
         // inside that tile, while at y 11 it spans 11..14, within row 2.
         auto g = w.at(0, 0, std::make_shared<Grid>(30, 30, 10, 5));
         g->setTile(0, 3);
         return P{w.square(2, 16, 3), g};
       },
       true},
      {"P-G flat tiles, the square inside row 2",
       [](MaskWorld& w) {
         auto g = w.at(0, 0, std::make_shared<Grid>(30, 30, 10, 5));
         g->setTile(0, 3);
         return P{w.square(2, 11, 3), g};
       },
       false},
      {"C-G touching tile",
       [](MaskWorld& w) {
         // The radius-5 circle at x -5 reaches x 0, the solid tile's left edge, so it only
         // touches; at -4.9 it reaches 0.1 into the tile.
         return P{w.circle(5, -5, 5), grid10(w, 0, 0, {{0, 0}})};
       },
       false},
      {"C-G overlap",
       [](MaskWorld& w) {
         return P{w.circle(5, -4.9, 5), grid10(w, 0, 0, {{0, 0}})};
       },
       true},
      // Tile indexes truncate toward zero, so a box just left of the grid reaches column 0.
      {"G-M truncation",
       [](MaskWorld& w) {
         // The box spans -15..-5; its first pixel gives column -1.5, truncated to -1, and its last
         // pixel -6 gives -0.6, truncated to 0, so column 0 is tested. At -20 the last pixel -11
         // gives -1.1, truncated to -1, and column 0 is never reached.
         return P{grid10(w, 0, 0, {{0, 0}}), w.plain(-15, 0, 10, 10)};
       },
       true},
      {"G-M left of the grid",
       [](MaskWorld& w) {
         return P{grid10(w, 0, 0, {{0, 0}}), w.plain(-20, 0, 10, 10)};
       },
       false},
      // The last tile a box reaches is the one under its last pixel (right edge - 1),
      // on both axes; the first is the one under its first pixel, truncated.
      {"G-M box ending on a column edge",
       [](MaskWorld& w) {
         // A box at 0..10 has its last pixel at 9, in column 0, so solid column 1 is not reached;
         // at x 1 the last pixel is 10, in column 1.
         return P{grid10(w, 0, 0, {{1, 0}}), w.plain(0, 0, 10, 10)};
       },
       false},
      {"G-M box one pixel into the next column",
       [](MaskWorld& w) {
         return P{grid10(w, 0, 0, {{1, 0}}), w.plain(1, 0, 10, 10)};
       },
       true},
      {"G-M box ending on a row edge",
       [](MaskWorld& w) {
         // The same rule on rows: the last pixel at y 9 stays in row 0, and a box starting at y 1
         // ends on y 10, in row 1.
         return P{grid10(w, 0, 0, {{0, 1}}), w.plain(0, 0, 10, 10)};
       },
       false},
      {"G-M box one pixel into the next row",
       [](MaskWorld& w) {
         return P{grid10(w, 0, 0, {{0, 1}}), w.plain(0, 1, 10, 10)};
       },
       true},
      {"G-M box starting late in the last column",
       [](MaskWorld& w) {
         // The first pixel 29.5 falls in column 2.95, truncated to 2, the solid last column; the
         // rest of the box lies past the grid's 30-pixel edge.
         return P{grid10(w, 0, 0, {{2, 0}}), w.plain(29.5, 0, 10, 10)};
       },
       true},
      {"G-M box starting late in the last row",
       [](MaskWorld& w) {
         return P{grid10(w, 0, 0, {{0, 2}}), w.plain(0, 29.5, 10, 10)};
       },
       true},
      {"G-M box origin is subtracted",
       [](MaskWorld& w) {
         // Origin (5, 5) at (15, 15) puts the box at 10..20 on both axes, exactly over tile (1,
         // 1).
         return P{grid10(w, 0, 0, {{1, 1}}), w.plain(15, 15, 10, 10, 5, 5)};
       },
       true},
      {"G-H box ending on a column edge",
       [](MaskWorld& w) {
         // A Hitbox mask follows the same last-pixel rule as an entity box.
         return P{grid10(w, 0, 0, {{1, 0}}), w.at(0, 0, std::make_shared<Hitbox>(10, 10))};
       },
       false},
      {"G-H box ending on a row edge",
       [](MaskWorld& w) {
         return P{grid10(w, 0, 0, {{0, 1}}), w.at(0, 0, std::make_shared<Hitbox>(10, 10))};
       },
       false},
      // A box's own offset counts with the opposite sign in the grid's test.
      {"G-H offset box, tile 1",
       [](MaskWorld& w) {
         // Hitbox(10, 10, 10, 0) is offset 10 to the right, but with the sign flipped the grid
         // reads it at -10..0, whose last pixel -1 truncates to column 0, so tile 0 hits and tile
         // 1 misses.
         return P{grid10(w, 0, 0, {{1, 0}}), w.at(0, 0, std::make_shared<Hitbox>(10, 10, 10, 0))};
       },
       false},
      {"G-H offset box, tile 0",
       [](MaskWorld& w) {
         return P{grid10(w, 0, 0, {{0, 0}}), w.at(0, 0, std::make_shared<Hitbox>(10, 10, 10, 0))};
       },
       true},
      {"G-G touching edges",
       [](MaskWorld& w) {
         // The 30-pixel grid's tile (2, 0) covers 20..30 and the 10-pixel grid at x 30 covers
         // 30..40, so the tiles only touch; at x 29 they overlap by one pixel.
         return P{grid10(w, 0, 0, {{2, 0}}, 30), grid10(w, 30, 0, {{0, 0}}, 10)};
       },
       false},
      {"G-G overlap",
       [](MaskWorld& w) {
         return P{grid10(w, 0, 0, {{2, 0}}, 30), grid10(w, 29, 0, {{0, 0}}, 10)};
       },
       true},
      {"G-G mixed tile sizes, meeting tiles",
       [](MaskWorld& w) {
         // Grid a's tile (3, 3) covers 12..16 on both axes; grid b at (14, 14) with 8-pixel tiles
         // puts its tile (0, 0) at 14..22, an overlap of 2, and its tile (1, 1) at 22..30, clear
         // of a.
         auto a = w.at(0, 0, std::make_shared<Grid>(16, 16, 4, 4));
         a->setTile(3, 3);
         auto b = w.at(14, 14, std::make_shared<Grid>(16, 16, 8, 8));
         b->setTile(0, 0);
         return P{a, b};
       },
       true},
      {"G-G mixed tile sizes, apart tiles",
       [](MaskWorld& w) {
         auto a = w.at(0, 0, std::make_shared<Grid>(16, 16, 4, 4));
         a->setTile(3, 3);
         auto b = w.at(14, 14, std::make_shared<Grid>(16, 16, 8, 8));
         b->setTile(1, 1);
         return P{a, b};
       },
       false},
      // The walk steps by the smaller tile, so a small tile inside a large one is seen.
      {"G-G small tile inside a large one",
       [](MaskWorld& w) {
         // Grid a's solid tile covers x 4..8, y 0..4, wholly inside b's 12-pixel tile (0, 0), and
         // must still be found.
         auto a = w.at(0, 0, std::make_shared<Grid>(24, 24, 4, 4));
         a->setTile(1, 0);
         auto b = w.at(0, 0, std::make_shared<Grid>(24, 24, 12, 12));
         b->setTile(0, 0);
         return P{a, b};
       },
       true},
      // Tiles that only meet at an edge: the far corner of a step is one pixel short of it.
      {"G-G tiles meeting at a row edge",
       [](MaskWorld& w) {
         // Grid b at y -4 puts its tile (0, 1) at y 4..12, starting where a's tile (0, 0) ends at
         // y 4, so the tiles meet without overlapping; the column case mirrors this on x.
         auto a = w.at(0, 0, std::make_shared<Grid>(16, 16, 4, 4));
         a->setTile(0, 0);
         auto b = w.at(0, -4, std::make_shared<Grid>(16, 16, 8, 8));
         b->setTile(0, 1);
         return P{a, b};
       },
       false},
      {"G-G tiles meeting at a column edge",
       [](MaskWorld& w) {
         auto a = w.at(0, 0, std::make_shared<Grid>(16, 16, 4, 4));
         a->setTile(0, 0);
         auto b = w.at(-4, 0, std::make_shared<Grid>(16, 16, 8, 8));
         b->setTile(1, 0);
         return P{a, b};
       },
       false},
      // Sloped grids test one corner of a box, clamped into the tile.
      {"S-H TopRight, top-right corner",
       [](MaskWorld& w) {
         // The 4 × 4 box at (12, 0) sits in the tile's top-right corner and is expected to hit,
         // while the same box at (0, 10) is expected to miss.
         return P{sloped16(w, TileType::TopRight), w.at(12, 0, std::make_shared<Hitbox>(4, 4))};
       },
       true},
      {"S-H TopRight, below the line",
       [](MaskWorld& w) {
         return P{sloped16(w, TileType::TopRight), w.at(0, 10, std::make_shared<Hitbox>(4, 4))};
       },
       false},
      {"S-H TopLeft, top-left corner",
       [](MaskWorld& w) {
         return P{sloped16(w, TileType::TopLeft), w.at(0, 0, std::make_shared<Hitbox>(4, 4))};
       },
       true},
      // The entity-box test adds the grid parent's origin where the box test adds the offset.
      {"S-M origin asymmetry",
       [](MaskWorld& w) {
         // The entity box and the box mask in the next case share the position (-10, 0) and size 4
         // × 4 against the same grid, yet the entity box hits and the box mask misses.
         auto g = w.at(0, 0, std::make_shared<SlopedGrid>(32, 16, 16, 16, 16));
         g->setTile(0, 0);
         return P{g, w.plain(-10, 0, 4, 4)};
       },
       true},
      {"S-H same box as a box mask",
       [](MaskWorld& w) {
         auto g = w.at(0, 0, std::make_shared<SlopedGrid>(32, 16, 16, 16, 16));
         g->setTile(0, 0);
         return P{g, w.at(-10, 0, std::make_shared<Hitbox>(4, 4))};
       },
       false},
      {"C-S Solid tile in range",
       [](MaskWorld& w) {
         // The Solid tile spans x 0..16; the radius-5 circle at x -4 reaches 1 into it, while at
         // -5 it reaches only x 0, the tile's edge.
         return P{w.circle(5, -4, 8), sloped16(w, TileType::Solid)};
       },
       true},
      {"C-S Solid tile only touched",
       [](MaskWorld& w) {
         return P{w.circle(5, -5, 8), sloped16(w, TileType::Solid)};
       },
       false},
      {"C-S zero slope",
       [](MaskWorld& w) {
         return P{w.circle(4, 8, 8), sloped16(w, TileType::AboveSlope, 0, 0.5)};
       },
       false},
      {"C-S infinite slope line",
       [](MaskWorld& w) {
         return P{w.circle(4, -3, -3.5), sloped16(w, TileType::TopRight)};
       },
       true},
      // Centre below the line of a TopRight tile, but the whole slope segment inside the circle.
      {"C-S slope segment inside the circle",
       [](MaskWorld& w) {
         return P{w.circle(20, 4, 12), sloped16(w, TileType::TopRight)};
       },
       true},
      // Boxes wider than tall: a circle 10 below a 20 × 4 box's centre is beyond its half height + radius.
      {"C-H below a flat box",
       [](MaskWorld& w) {
         // The box's centre is (10, 2) with half height 2; the circle at y 12 is 10 away, beyond 2
         // + 5 = 7, while at y 9 it is exactly 7 away, which counts as a hit.
         return P{w.circle(5, 10, 12), w.at(0, 0, std::make_shared<Hitbox>(20, 4))};
       },
       false},
      {"C-M below a flat entity box",
       [](MaskWorld& w) {
         return P{w.circle(5, 10, 12), w.plain(0, 0, 20, 4)};
       },
       false},
      {"C-H touching a flat box",
       [](MaskWorld& w) {
         return P{w.circle(5, 10, 9), w.at(0, 0, std::make_shared<Hitbox>(20, 4))};
       },
       true},
      // Pixel masks: only opaque pixels at the same place.
      {"X-X corner pixels meet",
       [](MaskWorld& w) {
         // The 4 × 4 masks at (0, 0) and (3, 3) share exactly pixel (3, 3); at (4, 4) they share
         // none, and at (2.5, 2.5) they overlap across part of a corner.
         return P{pixels(w, 0, 0), pixels(w, 3, 3)};
       },
       true},
      {"X-X touching",
       [](MaskWorld& w) {
         return P{pixels(w, 0, 0), pixels(w, 4, 4)};
       },
       false},
      {"X-X half-pixel offset",
       [](MaskWorld& w) {
         return P{pixels(w, 0, 0), pixels(w, 2.5, 2.5)};
       },
       true},
      {"X-X transparent where they meet",
       [](MaskWorld& w) {
         auto bitmap = testing::opaqueBitmap(4, 4);
         // Alpha 0 on the one shared pixel removes the hit, while alpha 1 at the same place is
         // enough to hit.
         bitmap->setPixel32(3, 3, 0x00FFFFFF);
         return P{pixels(w, 0, 0, bitmap), pixels(w, 3, 3)};
       },
       false},
      {"X-X alpha 1 is solid",
       [](MaskWorld& w) {
         auto bitmap = testing::opaqueBitmap(4, 4);
         bitmap->setPixel32(3, 3, 0x01FFFFFF);
         return P{pixels(w, 0, 0, bitmap), pixels(w, 3, 3)};
       },
       true},
      // A second mask transparent but for its pixel (1, 0), placed at (2, 3): that pixel
      // lies on (3, 3) of the first, so each mask must read the other at the right place.
      {"X-X one pixel of an otherwise clear mask",
       [](MaskWorld& w) {
         // A fully transparent 4 × 4 bitmap with only pixel (1, 0) opaque.
         auto clear = std::make_shared<plinth::display::BitmapData>(4, 4, true, 0);
         clear->setPixel32(1, 0, 0xFFFFFFFF);
         return P{pixels(w, 0, 0), pixels(w, 2, 3, clear)};
       },
       true},
      {"X-X that pixel over a clear one",
       [](MaskWorld& w) {
         auto holed = testing::opaqueBitmap(4, 4);
         holed->setPixel32(3, 3, 0);
         auto clear = std::make_shared<plinth::display::BitmapData>(4, 4, true, 0);
         clear->setPixel32(1, 0, 0xFFFFFFFF);
         return P{pixels(w, 0, 0, holed), pixels(w, 2, 3, clear)};
       },
       false},
      // Offsets and sizes that differ on each axis: a 2 × 4 mask offset by (1, -2) on an
      // entity at (2, 0) has its one solid pixel (0, 3) at (3, 1), inside a 4 × 2 mask at (0, 0).
      {"X-X offsets and sizes differ by axis",
       [](MaskWorld& w) {
         // A 2 × 4 bitmap whose only opaque pixel is its bottom-left one.
         auto tall = std::make_shared<plinth::display::BitmapData>(2, 4, true, 0);
         tall->setPixel32(0, 3, 0xFFFFFFFF);
         return P{pixels(w, 0, 0, testing::opaqueBitmap(4, 2)),
                  w.at(2, 0, std::make_shared<Pixelmask>(tall, 1, -2))};
       },
       true},
      // A list collides through its members, not through their union.
      {"L-H in the gap of the union",
       [](MaskWorld& w) {
         // The members cover x 0..10, y 0..10 and x 20..30, y 5..15; the 2 × 2 probe at (12, 2)
         // lies within their union's bounds but between them, and at (21, 6) it lies inside the
         // second member.
         auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{
             std::make_shared<Hitbox>(10, 10), std::make_shared<Hitbox>(10, 10, 20, 5)});
         return P{w.at(0, 0, list), w.at(12, 2, std::make_shared<Hitbox>(2, 2))};
       },
       false},
      {"L-H on a member",
       [](MaskWorld& w) {
         auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{
             std::make_shared<Hitbox>(10, 10), std::make_shared<Hitbox>(10, 10, 20, 5)});
         return P{w.at(0, 0, list), w.at(21, 6, std::make_shared<Hitbox>(2, 2))};
       },
       true},
  };
  return cases;
}

class MaskPairsTest : public ::testing::TestWithParam<PairCase> {
 protected:
  // Each case starts from reset engine state, so it does not depend on what earlier cases changed.
  void SetUp() override { testing::resetEngineState(); }
};

// Each collide call may go through the receiving mask's own routine for the other kind, so both
// orders are checked against the one expected answer.
TEST_P(MaskPairsTest, SameAnswerInBothOrders) {
  MaskWorld world;
  // The world owns the entities, so it stays alive for as long as both masks are in use.
  auto [a, b] = GetParam().make(world);
  EXPECT_EQ(a->collide(*b), GetParam().expect) << "first mask's lookup";
  EXPECT_EQ(b->collide(*a), GetParam().expect) << "second mask's lookup";
}

// Turns a case name into a test name by replacing each character that is not a letter or digit
// with an underscore, since parameterized test names allow only those; for example, C-H edge at
// hw+R becomes C_H_edge_at_hw_R.
std::string caseName(const ::testing::TestParamInfo<PairCase>& info) {
  std::string name;
  // The cast to unsigned char keeps std::isalnum defined for characters with the high bit set.
  for (const char* c = info.param.name; *c; ++c)
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskPairsTest, ::testing::ValuesIn(pairCases()), caseName);

// Every kind fully overlapping every other at the same place: which pairs can collide at all.
TEST(MaskDispatch, WhichKindsCollide) {
  // Reset by hand, because this plain TEST has no fixture SetUp.
  testing::resetEngineState();
  MaskWorld w;
  // Each maker adds a new entity at the origin and returns a fresh mask of its kind, so a kind
  // paired with itself gets two separate masks; the lambdas capture the world by reference, and it
  // outlives the loops.
  std::map<char, std::function<std::shared_ptr<Mask>()>> make = {
      {'M', [&] { return w.plain(0, 0, 20, 20); }},
      {'H', [&] { return w.at(0, 0, std::make_shared<Hitbox>(20, 20)); }},
      {'L',
       [&] {
         return w.at(0, 0,
                     std::make_shared<Masklist>(
                         std::vector<std::shared_ptr<Mask>>{std::make_shared<Hitbox>(20, 20)}));
       }},
      {'P', [&] { return w.square(0, 0, 20); }},
      {'G',
       [&] {
         auto g = w.at(0, 0, std::make_shared<Grid>(20, 20, 10, 10));
         // Both tile grids get their tiles set through setRect from tile (0, 0), so they present
         // solid tiles at the shared origin.
         g->setRect(0, 0, 2, 2);
         return g;
       }},
      {'S',
       [&] {
         auto g = w.at(0, 0, std::make_shared<SlopedGrid>(20, 20, 10, 10));
         g->setRect(0, 0, 2, 2);
         return g;
       }},
      {'X', [&] { return w.at(0, 0, std::make_shared<Pixelmask>(testing::opaqueBitmap(20, 20))); }},
      {'C', [&] { return w.at(0, 0, std::make_shared<Circle>(10)); }},
  };
  const std::string kinds = "MHLPGSXC";
  // Upper triangle of a symmetric table, where row i, column j holds the answer for kinds[i]
  // against kinds[j] with j ≥ i, so the leading spaces are never read; for example, row P, column
  // S is F, so a polygon and a sloped grid miss even when fully overlapped.
  const char* rows[] = {
      "TTTTTTFT",  // M
      " TTTTTFT",  // H
      "  TTTTFT",  // L
      "   TTFFT",  // P
      "    TFFT",  // G
      "     FFT",  // S
      "      TF",  // X
      "       T",  // C
  };
  int traces = 0;
  // Installs a counting handler for the duration of the loop and keeps the previous one to restore
  // afterwards; every trace raised must be the single grid-against-pixel-mask message.
  auto previous = rt::setTraceHandler([&](const std::string& file, int line, const std::string& message) {
    EXPECT_EQ(file, "Grid");
    EXPECT_EQ(line, 399);
    EXPECT_EQ(message,
              "Pixelmasks will not work in this target due to hittest not being implemented in Plinth.");
    ++traces;
  });
  // j starts at i, so each unordered pair, including each kind against itself, is built once and
  // checked in both orders.
  for (size_t i = 0; i < kinds.size(); ++i) {
    for (size_t j = i; j < kinds.size(); ++j) {
      bool expect = rows[i][j] == 'T';
      auto a = make[kinds[i]]();
      auto b = make[kinds[j]]();
      EXPECT_EQ(a->collide(*b), expect) << kinds[i] << " against " << kinds[j];
      EXPECT_EQ(b->collide(*a), expect) << kinds[j] << " against " << kinds[i];
    }
  }
  rt::setTraceHandler(previous);
  EXPECT_EQ(traces, 2);  // grid against pixel mask, once per order
}

}  // namespace
}  // namespace corvel
