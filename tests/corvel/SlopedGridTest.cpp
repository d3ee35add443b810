#include <gtest/gtest.h>

#include "MaskFixtures.hpp"
#include "corvel/masks/SlopedGrid.hpp"
#include "plinth/display/Graphics.hpp"

namespace corvel {
namespace {

using masks::SlopedGrid;
using masks::Tile;
using masks::TileType;

class SlopedGridTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::resetEngineState(); }
};

TEST_F(SlopedGridTest, ShorthandsStorePixelsAndOtherKindsTileHeights) {
  SlopedGrid g(64, 32, 16, 16);
  struct Case {
    TileType given;
    double slope, offset;
    TileType type;
    double storedSlope, storedOffset;
  };
  for (Case c : {Case{TileType::TopLeft, 0, 0, TileType::AboveSlope, -1, 16},
                 Case{TileType::TopRight, 0, 0, TileType::AboveSlope, 1, 0},
                 Case{TileType::BottomLeft, 0, 0, TileType::BelowSlope, 1, 0},
                 Case{TileType::BottomRight, 0, 0, TileType::BelowSlope, -1, 16},
                 Case{TileType::AboveSlope, 0, 0.5, TileType::AboveSlope, 0, 8},
                 Case{TileType::Solid, 0, 3, TileType::Solid, 0, 48}}) {
    g.setTile(2, 0, c.given, c.slope, c.offset);
    const Tile& t = *g.getTile(2, 0);
    EXPECT_EQ(t.type, c.type) << masks::tileTypeName(c.given);
    EXPECT_EQ(t.slope, c.storedSlope) << masks::tileTypeName(c.given);
    EXPECT_EQ(t.yOffset, c.storedOffset) << masks::tileTypeName(c.given);
  }
}

TEST_F(SlopedGridTest, OutsideReadsTheSharedEmptyRecordAndClearingStoresANewOne) {
  SlopedGrid g(32, 32, 16, 16);
  EXPECT_EQ(g.getTile(0, 0), SlopedGrid::_emptyTile());
  EXPECT_EQ(g.getTile(5, 0), SlopedGrid::_emptyTile());
  EXPECT_EQ(g.getTile(-1, 0), SlopedGrid::_emptyTile());
  g.clearTile(0, 0);
  EXPECT_NE(g.getTile(0, 0), SlopedGrid::_emptyTile());
  EXPECT_EQ(g.getTile(0, 0)->type, TileType::Empty);
  g.setTile(2, 0);  // outside: ignored
  EXPECT_EQ(g.getTile(1, 0), SlopedGrid::_emptyTile());
}

TEST_F(SlopedGridTest, PointTests) {
  struct Case {
    TileType type;
    double slope, offset, x, y;
    bool hit;
  };
  for (Case c :
       {Case{TileType::TopRight, 0, 0, 12, 4, true}, Case{TileType::TopRight, 0, 0, 4, 12, false},
        Case{TileType::TopRight, 0, 0, 8, 8, true},  // on the line
        Case{TileType::BottomLeft, 0, 0, 4, 12, true}, Case{TileType::BottomLeft, 0, 0, 8, 8, false},
        // A flat slope is never solid: its run is 0 / 0.
        Case{TileType::AboveSlope, 0, 0.5, 8, 12, false}, Case{TileType::AboveSlope, 0, 0.5, 8, 2, false},
        Case{TileType::BelowSlope, 0, 0.5, 8, 12, false},
        // Indexes truncate toward zero: just left of the grid reads column 0.
        Case{TileType::Solid, 0, 0, -5, 5, true}, Case{TileType::Empty, 0, 0, 8, 8, false}}) {
    testing::MaskWorld w;
    auto g = w.at(0, 0, std::make_shared<SlopedGrid>(32, 32, 16, 16));
    g->setTile(0, 0, c.type, c.slope, c.offset);
    EXPECT_EQ(g->collidePoint(c.x, c.y), c.hit)
        << masks::tileTypeName(c.type) << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(SlopedGridTest, BoxTestUsesTheCornerReachingIntoTheSolidSide) {
  SlopedGrid g(32, 32, 16, 16);
  g.setTile(0, 0, TileType::TopLeft);
  // Top-left corner (1, 1) is above the line y = 16 - x; the box's right side is not tested.
  EXPECT_TRUE(g.collideBox(1, 1, 2, 2, 0, 0));
  EXPECT_FALSE(g.collideBox(10, 10, 2, 2, 0, 0));
  g.setTile(0, 0, TileType::BottomRight);
  EXPECT_TRUE(g.collideBox(10, 10, 5, 5, 0, 0));  // bottom-right corner (15, 15)
  EXPECT_FALSE(g.collideBox(1, 1, 2, 2, 0, 0));
}

// One 16 × 16 tile at (0, 0) of a 32 × 32 grid placed at (0, 0). Each box is
// chosen so that the corner the rule names and the other corner on the same
// side give different answers, or so that the box ends exactly on a tile edge.
TEST_F(SlopedGridTest, BoxCornersByKindAndSlope) {
  struct Case {
    const char* name;
    int32_t column, row;
    TileType type;
    double x, y, w, h;
    bool hit;
  };
  const Case cases[] = {
      // Above y = x: the top-right corner (10, 6) is, the top-left (2, 6) is not.
      {"TopRight uses the top-right corner", 0, 0, TileType::TopRight, 2, 6, 8, 4, true},
      // Above y = 16 - x: the top-left corner (6, 9) is, the top-right (10, 9) is not.
      {"TopLeft uses the top-left corner", 0, 0, TileType::TopLeft, 6, 9, 4, 4, true},
      // Below y = x: the bottom-left corner (2, 5) is; the top-left (2, 1) and bottom-right (10, 5) are not.
      {"BottomLeft uses the bottom-left corner", 0, 0, TileType::BottomLeft, 2, 1, 8, 4, true},
      // Below y = 16 - x: the bottom-right corner (10, 8) is; the top-right (10, 4) and bottom-left (6, 8)
      // are not.
      {"BottomRight uses the bottom-right corner", 0, 0, TileType::BottomRight, 6, 4, 4, 4, true},
      // The top-right corner (30, 15.5) is clamped to the tile's right edge: (16, 15.5) is above y = x.
      {"corner clamped to the tile edge", 0, 0, TileType::TopRight, 10, 15.5, 20, 4, true},
      // A box whose last pixel column (or row) is the last of tile 0 does not reach tile 1.
      {"box ending on a column edge", 1, 0, TileType::Solid, 0, 0, 16, 16, false},
      {"box one pixel into the next column", 1, 0, TileType::Solid, 1, 0, 16, 16, true},
      {"box ending on a row edge", 0, 1, TileType::Solid, 0, 0, 16, 16, false},
      {"box one pixel into the next row", 0, 1, TileType::Solid, 0, 1, 16, 16, true},
  };
  for (const Case& c : cases) {
    SlopedGrid g(32, 32, 16, 16);
    g.setTile(c.column, c.row, c.type);
    EXPECT_EQ(g.collideBox(c.x, c.y, c.w, c.h, 0, 0), c.hit) << c.name;
  }
}

TEST_F(SlopedGridTest, OffsetsOfNonSquareTilesAreInTileHeights) {
  SlopedGrid g(64, 32, 16, 8);
  g.setTile(0, 0, TileType::Solid, 0, 3);
  EXPECT_EQ(g.getTile(0, 0)->yOffset, 24);
  g.setTile(1, 0, TileType::TopLeft);
  EXPECT_EQ(g.getTile(1, 0)->yOffset, 8);
  g.setTile(2, 0, TileType::BelowSlope, 0.5, 0.25);
  EXPECT_EQ(g.getTile(2, 0)->yOffset, 2);
}

TEST_F(SlopedGridTest, DebugDrawOfAFlatSlopeStaysDefined) {
  testing::MaskWorld w;
  CV::width = 64;
  CV::height = 64;
  auto g = w.at(0, 0, std::make_shared<SlopedGrid>(32, 32, 16, 16));
  g->setTile(0, 0, TileType::AboveSlope, 0, 2);  // below the tile, with no slope to reach it
  g->setTile(1, 0, TileType::TopRight);
  g->setTile(0, 1);
  plinth::display::Graphics out;
  g->debugDraw(out, 1, 1);
  EXPECT_FALSE(out.commands().empty());
}

TEST(TileTypeTest, ValuesByName) {
  EXPECT_EQ(masks::tileTypeFromName("BottomRight"), TileType::BottomRight);
  EXPECT_EQ(masks::tileTypeFromName("Diagonal"), std::nullopt);
  EXPECT_STREQ(masks::tileTypeName(TileType::AboveSlope), "AboveSlope");
  EXPECT_EQ(masks::tileTypeClassInfo().getStatic("TopRight").toInt(), 5);
}

}  // namespace
}  // namespace corvel
