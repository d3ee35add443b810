/*
 * Tests how regions are cut from atlas data: TileAtlas grids with margins, clipping, rotated
 * drawing, shared destruction, naming and errors. Regions draw by writing records into their
 * parent AtlasData, and the tests read those records back directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/graphics/atlas/TextureAtlas.hpp"
#include "corvel/graphics/atlas/TileAtlas.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Error.hpp"

namespace corvel::graphics::atlas {
namespace {

using plinth::display::BitmapData;
using plinth::geom::Rectangle;

class AtlasRegionTest : public ::testing::Test {
 protected:
  void SetUp() override { CV::renderMode = RenderMode::HARDWARE; }
  static std::shared_ptr<AtlasData> data(int32_t w, int32_t h) {
    return AtlasData::create(std::make_shared<BitmapData>(w, h));
  }
};

TEST_F(AtlasRegionTest, TileAtlasCutsRowsOfWholeTiles) {
  auto atlas = std::make_shared<TileAtlas>(data(100, 50));
  // 100/30 gives 3 whole columns and 50/25 gives 2 rows, so there are 6 regions; index 4 is column
  // 1 of row 1, at (30, 25).
  atlas->prepare(30, 25);
  ASSERT_EQ(atlas->_regions.size(), 6u);
  auto r4 = atlas->getRegion(4);
  EXPECT_EQ(r4->_rect->x, 30);
  EXPECT_EQ(r4->_rect->y, 25);
  EXPECT_EQ(r4->tileIndex, 4);
  EXPECT_EQ(atlas->getRegion(-1), nullptr);
  EXPECT_EQ(atlas->getRegion(6), nullptr);

  // A second prepare keeps the first grid, even with different sizes.
  atlas->prepare(10, 10);  // cut once only
  EXPECT_EQ(atlas->_regions.size(), 6u);
}

TEST_F(AtlasRegionTest, MarginsSpaceTheTilesButNotTheCounts) {
  auto atlas = std::make_shared<TileAtlas>(data(100, 100));
  // The counts ignore the margins, 100/30 = 3 each way, while positions step by 30 + 5 = 35, so
  // the last tile ends at 70 + 30 = 100.
  atlas->prepare(30, 30, 5, 5);
  ASSERT_EQ(atlas->_regions.size(), 9u);
  for (int32_t i = 0; i < 9; ++i) {
    EXPECT_EQ(atlas->getRegion(i)->_rect->x, (i % 3) * 35) << i;
    EXPECT_EQ(atlas->getRegion(i)->_rect->y, (i / 3) * 35) << i;
  }
  EXPECT_EQ(atlas->getRegion(8)->_rect->right(), 100);
}

TEST_F(AtlasRegionTest, ZeroTileSizeIsAnError) {
  auto atlas = std::make_shared<TileAtlas>(data(10, 10));
  EXPECT_THROW(atlas->prepare(0, 5), rt::Error);
}

TEST_F(AtlasRegionTest, ClipClampsTheFarEdgesOnly) {
  auto d = data(400, 400);
  auto region = d->createRegion(Rectangle(240, 0, 120, 120));
  // The clip rectangle is relative to the region, so x = 240 + 100 = 340, and the width is cut to
  // what remains, 120 - 100 = 20.
  auto clipped = region->clip(Rectangle(100, 100, 50, 50));
  EXPECT_EQ(clipped->_rect->x, 340);
  EXPECT_EQ(clipped->_rect->y, 100);
  EXPECT_EQ(clipped->_rect->width, 20);
  EXPECT_EQ(clipped->_rect->height, 20);
  EXPECT_EQ(clipped->tileIndex, region->tileIndex + 1);
  EXPECT_EQ(region->_rect->width, 120);

  auto outside = region->clip(Rectangle(130, 0, 10, 10));
  // An offset of 130 lies past the 120-wide region, which leaves a width of 0.
  EXPECT_EQ(outside->_rect->width, 0);
  auto before = region->clip(Rectangle(-5, -5, 10, 10));  // kept as given
  EXPECT_EQ(before->_rect->x, 235);
  EXPECT_EQ(before->_rect->width, 10);
}

TEST_F(AtlasRegionTest, RotatedRegionsTurnBack) {
  auto d = data(10, 10);
  auto region = Atlas::loadImageAsRegion(d);
  region->rotated = true;
  region->draw(0, 0, 0);
  const double* r = d->_data.data();
  // A rotated region draws with an extra quarter turn, so even angle 0 gives the -1 and 1 entries.
  EXPECT_EQ(r[4], -1);
  EXPECT_EQ(r[5], 1);

  region->drawMatrix(3, 4, 1, 0, 0, 1, 0);
  r = d->_data.data() + 11;
  EXPECT_NEAR(r[0], 4, 1e-12);   // tx' = ty
  EXPECT_NEAR(r[1], -3, 1e-12);  // ty' = -tx
  EXPECT_NEAR(r[3], 0, 1e-12);
  EXPECT_NEAR(r[4], -1, 1e-12);
  EXPECT_NEAR(r[5], 1, 1e-12);
  EXPECT_NEAR(r[6], 0, 1e-12);
}

TEST_F(AtlasRegionTest, DestroyingOneRegionDestroysTheSharedAtlasData) {
  auto bitmap = std::make_shared<BitmapData>(8, 8);
  CV::overwriteBitmapCache("pic", bitmap);
  auto atlas = std::make_shared<TileAtlas>("pic");
  atlas->prepare(4, 4);
  // The grid's regions share one AtlasData, and destroying any one of them unregisters it, drops
  // the bitmap from the cache and detaches that region.
  atlas->getRegion(0)->destroy();
  EXPECT_EQ(AtlasData::getAtlasDataByName("pic"), nullptr);
  EXPECT_FALSE(CV::_bitmap.contains("pic"));
  EXPECT_EQ(atlas->getRegion(0)->_parent, nullptr);
  // Drawing through a detached region does not throw.
  EXPECT_NO_THROW(atlas->getRegion(0)->draw(0, 0, 0));
  EXPECT_EQ(bitmap->width(), 8);  // the sibling regions' texture is intact
}

TEST_F(AtlasRegionTest, DescribesItself) {
  auto region = data(10, 10)->createRegion(Rectangle(0, 0, 12.5, 7));
  // The description gives the width, the height and the tile index.
  EXPECT_EQ(region->toString(), "[AtlasRegion 12.5, 7 0]");
}

TEST_F(AtlasRegionTest, TextureAtlasNamesRegions) {
  auto atlas = std::make_shared<TextureAtlas>(data(64, 64));
  auto region = atlas->defineRegion("hero", Rectangle(1, 2, 3, 4));
  EXPECT_EQ(atlas->getRegion("hero"), region);
  try {
    atlas->getRegion("villain");
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Region has not been defined yet \"villain\".");
  }
}

TEST_F(AtlasRegionTest, AtlasWithoutDataIsAnError) {
  std::shared_ptr<AtlasData> none;
  // Building an Atlas from empty data throws.
  EXPECT_THROW(Atlas{AtlasDataType{none}}, rt::Error);
}

}  // namespace
}  // namespace corvel::graphics::atlas
