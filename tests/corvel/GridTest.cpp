/*
 * Tests masks::Grid and, for zero sizes and positions mode, masks::SlopedGrid. The tests cover
 * tile counts, out-of-range tiles and rectangles, text and array loading, positions mode, clone,
 * and collision against degenerate grids and boxes. Most checks compare saveToString output with
 * column separator ",", row separator "\n", and "1" or "0" for solid or empty tiles. MaskWorld
 * places masks at world positions for the collide and debugDraw tests.
 */
#include <gtest/gtest.h>

#include <variant>

#include "MaskFixtures.hpp"
#include "corvel/masks/Grid.hpp"
#include "corvel/masks/SlopedGrid.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"

namespace corvel {
namespace {

using masks::Grid;

class GridTest : public ::testing::Test {
 protected:
};

TEST_F(GridTest, TileCountsTruncateAndTilesOutsideAreIgnored) {
  // 100 / 30 gives 3 columns and 50 / 20 gives 2 rows, with fractions dropped.
  Grid g(100, 50, 30, 20);
  EXPECT_EQ(g.columns, 3);
  EXPECT_EQ(g.rows, 2);
  // Column 3, row 2 and column -1 all fall outside the 3 x 2 grid, so these calls change nothing.
  g.setTile(3, 0);
  g.setTile(0, 2);
  g.setTile(-1, 0);
  EXPECT_EQ(g.saveToString(",", "\n", "1", "0"), "0,0,0\n0,0,0");
  EXPECT_FALSE(g.getTile(3, 0));
  g.setTile(2, 1);
  EXPECT_TRUE(g.getTile(2, 1));
  EXPECT_FALSE(g.getTile(1, 1));  // before the end of a grown row
}

TEST_F(GridTest, ZeroSizesAreRefusedByBothGrids) {
  struct Sizes {
    int32_t w, h, tw, th;
  };
  // Each case sets one of the four sizes to 0.
  for (Sizes s : {Sizes{0, 10, 1, 1}, Sizes{10, 0, 1, 1}, Sizes{10, 10, 0, 1}, Sizes{10, 10, 1, 0}}) {
    try {
      Grid g(s.w, s.h, s.tw, s.th);
      ADD_FAILURE() << "grid accepted a size of 0";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), "Illegal Grid, sizes cannot be 0.");
    }
    try {
      masks::SlopedGrid g(s.w, s.h, s.tw, s.th);
      ADD_FAILURE() << "sloped grid accepted a size of 0";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), "Illegal Grid, sizes cannot be 0.");
    }
  }
}

TEST_F(GridTest, RectanglesClipToTheGridAndIgnoreEmptySizes) {
  Grid g(30, 20, 10, 10);
  // A zero width or a negative height fills nothing. The rectangle at -1 spans columns -1 to 1 and
  // is clipped to columns 0 and 1.
  g.setRect(1, 1, 0, 5);
  g.setRect(1, 1, 5, -1);
  EXPECT_EQ(g.saveToString(",", "\n", "1", "0"), "0,0,0\n0,0,0");
  g.setRect(-1, 0, 3, 1);
  EXPECT_EQ(g.saveToString(",", "\n", "1", "0"), "1,1,0\n0,0,0");
  g.setRect(0, 0, 100, 100);
  // Clearing column 1 over both rows splits the full fill.
  g.clearRect(1, 0, 1, 2);
  EXPECT_EQ(g.saveToString(",", "\n", "1", "0"), "1,0,1\n1,0,1");
}

TEST_F(GridTest, TextSavesEveryTileAndLoadsNumbersOnly) {
  Grid g(30, 20, 10, 10);
  g.setTile(1, 0);
  // The defaults write "true" and "false" with "," and "\n".
  EXPECT_EQ(g.saveToString(), "false,true,false\nfalse,false,false");

  Grid fromWords(30, 20, 10, 10);
  fromWords.setRect(0, 0, 3, 2);
  fromWords.loadFromString(g.saveToString());  // "true" has no leading digit: everything empties
  EXPECT_EQ(fromWords.saveToString(",", "\n", "1", "0"), "0,0,0\n0,0,0");

  Grid fromNumbers(30, 20, 10, 10);
  // With numeric tile words, the round trip restores the grid.
  fromNumbers.loadFromString(g.saveToString(",", "\n", "1", "0"));
  EXPECT_EQ(fromNumbers.saveToString(), g.saveToString());
}

TEST_F(GridTest, LoadingKeepsTilesUnderEmptyEntriesAndCountsEmptyRows) {
  Grid g(30, 30, 10, 10);
  g.setTile(0, 1);
  // In row 1 the two empty entries keep their tiles, so (0, 1) stays solid. Row 2 has no line and
  // stays empty.
  g.loadFromString("1,0,1\n,,1");
  EXPECT_EQ(g.saveToString(",", "\n", "1", "0"), "1,0,1\n1,0,1\n0,0,0");

  Grid rows(30, 30, 10, 10);
  rows.loadFromString("1\n\n0x1,-3,abc,1");  // the empty row still counts; entries past the grid drop
  EXPECT_EQ(rows.saveToString(",", "\n", "1", "0"), "1,0,0\n0,0,0\n1,0,0");

  Grid semi(20, 20, 10, 10);
  // "|" separates columns and ";" separates rows. 7 loads as solid.
  semi.loadFromString("1|1;0|7", "|", ";");
  EXPECT_EQ(semi.saveToString(",", "\n", "1", "0"), "1,1\n0,1");

  Grid array(20, 20, 10, 10);
  // 2 counts as solid and -1 as empty. The third entry of row 1 lies past the 2 columns and is
  // dropped.
  array.loadFrom2DArray({{0, 2}, {-1, 1, 1}});
  EXPECT_EQ(array.saveToString(",", "\n", "1", "0"), "0,1\n0,1");
}

TEST_F(GridTest, PositionsAreDividedByTheTileSize) {
  Grid g(64, 32, 16, 16);
  g.usePositions = true;
  // With positions on, 40 / 16 gives column 2, and (47, 15) maps to the same tile. The rectangle
  // (0, 16, 32, 16) covers columns 0 and 1 of row 1.
  g.setTile(40, 0);
  EXPECT_TRUE(g.getTile(47, 15));
  EXPECT_EQ(g.saveToString(",", "\n", "1", "0"), "0,0,1,0\n0,0,0,0");
  g.setRect(0, 16, 32, 16);
  EXPECT_EQ(g.saveToString(",", "\n", "1", "0"), "0,0,1,0\n1,1,0,0");

  g.usePositions = false;
  // The clone copies the tiles, the tile width and the usePositions flag, which is false.
  auto copy = g.clone();
  EXPECT_FALSE(copy->usePositions);
  EXPECT_EQ(copy->saveToString(), g.saveToString());
  EXPECT_EQ(copy->get_tileWidth(), 16);
}

TEST_F(GridTest, NegativeTileSizesNeitherHangNorOverrun) {
  testing::MaskWorld w;
  // A tile width of -10 gives 0 columns. Collision with that grid fails in both directions.
  auto odd = w.at(0, 0, std::make_shared<Grid>(20, 20, -10, 10));
  EXPECT_EQ(odd->columns, 0);
  auto normal = w.at(0, 0, std::make_shared<Grid>(20, 20, 10, 10));
  normal->setRect(0, 0, 2, 2);
  EXPECT_FALSE(odd->collide(*normal));
  EXPECT_FALSE(normal->collide(*odd));

  masks::SlopedGrid sloped(-2, 2, -1, 1);
  sloped.usePositions = true;
  sloped.setTile(1, 0);  // converts to column -1
  // The setTile call stores nothing, so the tile reads as the empty value.
  EXPECT_EQ(sloped.getTile(1, 0), masks::SlopedGrid::_emptyTile());
}

TEST_F(GridTest, FarAwayBoxesCostNoMoreThanTheGrid) {
  testing::MaskWorld w;
  auto g = w.at(0, 0, std::make_shared<Grid>(20, 20, 10, 10));
  g->setTile(1, 1);
  // A box far away and of huge size, and a box with a NaN coordinate, both report no collision.
  EXPECT_FALSE(g->collide(*w.plain(-1e12, -1e12, 2000000000, 2000000000)));
  EXPECT_FALSE(g->collide(*w.plain(std::nan(""), 0, 10, 10)));
}

TEST_F(GridTest, DebugDrawOutlinesSolidTilesAndTheirOpenEdges) {
  testing::MaskWorld w;
  CV::width = 100;
  CV::height = 100;
  auto g = w.at(0, 0, std::make_shared<Grid>(30, 10, 10, 10));
  g->setTile(0, 0);
  g->setTile(1, 0);
  plinth::display::Graphics out;
  g->debugDraw(out, 1, 1);
  using G = plinth::display::Graphics;
  int rects = 0, edges = 0;
  for (const auto& c : out.commands()) {
    if (std::holds_alternative<G::DrawRect>(c)) ++rects;
    if (const auto* line = std::get_if<G::LineTo>(&c)) {
      ++edges;
      EXPECT_EQ(line->x, 20);  // only the right edge of tile 1 faces an empty tile
    }
  }
  // Each solid tile gives one rectangle. Tile 0's left edge lies on the grid border and the edge
  // at x 10 joins two solid tiles, so neither draws a line.
  EXPECT_EQ(rects, 2);
  EXPECT_EQ(edges, 1);
}

}  // namespace
}  // namespace corvel
