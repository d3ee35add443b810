/*
 * Checks how ImageType and TileType turn a cached id, a bitmap, an atlas or a region into either a
 * bitmap (buffer mode) or atlas tiles (hardware mode). SetUp puts a 20 by 10 bitmap in the bitmap
 * cache under "pic", so ids resolve without a loader. Each test sets renderMode before converting
 * anything.
 */
#include <gtest/gtest.h>

#include "corvel/CV.hpp"
#include "corvel/ImageType.hpp"
#include "corvel/TileType.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/graphics/atlas/TileAtlas.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Error.hpp"

namespace corvel {
namespace {

using graphics::atlas::AtlasData;
using plinth::display::BitmapData;

class ImageTypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pic = std::make_shared<BitmapData>(20, 10);
    CV::overwriteBitmapCache("pic", pic);
  }
  std::shared_ptr<BitmapData> pic;
};

TEST_F(ImageTypeTest, HardwareImagesOfOneIdShareAnAtlasWithTheirOwnTiles) {
  CV::renderMode = RenderMode::HARDWARE;
  ImageType a = "pic";
  ImageType b = std::string("pic");
  ASSERT_TRUE(a.type().isRight());
  // Two images of one id share the atlas data registered under that id, but each takes its own
  // tile.
  EXPECT_EQ(a.type().right()->_parent, b.type().right()->_parent);
  EXPECT_EQ(a.type().right()->_parent, AtlasData::getAtlasDataByName("pic"));
  EXPECT_NE(a.type().right()->tileIndex, b.type().right()->tileIndex);
  EXPECT_EQ(a.type().right()->get_width(), 20);
}

TEST_F(ImageTypeTest, HardwareImagesOfOneBitmapGetTwoAtlases) {
  CV::renderMode = RenderMode::HARDWARE;
  ImageType a = pic;
  ImageType b = pic;
  // A bitmap given directly gets a new atlas for each conversion, named with a counter, even when
  // it is the same bitmap.
  EXPECT_EQ(a.type().right()->_parent->_name, "bitmapData_0");
  EXPECT_EQ(b.type().right()->_parent->_name, "bitmapData_1");
}

TEST_F(ImageTypeTest, BufferModeKeepsBitmapsAndMakesNoAtlas) {
  CV::renderMode = RenderMode::BUFFER;
  ImageType image = "pic";
  TileType tiles = "pic";
  ASSERT_TRUE(image.type().isLeft());
  EXPECT_EQ(image.type().left(), pic);
  EXPECT_EQ(tiles.type().left(), pic);
  // Buffer mode adds nothing to the atlas pool.
  EXPECT_EQ(AtlasData::poolSize(), 0u);
}

TEST_F(ImageTypeTest, TileSourcesAndRegions) {
  CV::renderMode = RenderMode::HARDWARE;
  TileType tiles = "pic";
  ASSERT_TRUE(tiles.type().isRight());
  auto atlas = tiles.type().right();
  EXPECT_TRUE(atlas->_regions.empty());
  // Before prepare cuts the atlas, an image of it has no region. Once 20 by 10 is cut into 10 by
  // 10 tiles, the image takes region 0.
  EXPECT_EQ(ImageType(atlas).type().right(), nullptr);  // not cut yet
  atlas->prepare(10, 10);
  EXPECT_EQ(ImageType(atlas).type().right(), atlas->getRegion(0));
  EXPECT_EQ(ImageType(atlas->getRegion(1)).type().right(), atlas->getRegion(1));
  EXPECT_EQ(TileType(atlas).type().right(), atlas);
}

TEST_F(ImageTypeTest, HardwareIdWithoutImageIsAnErrorNamingIt) {
  CV::renderMode = RenderMode::HARDWARE;
  // The loader returns no bitmap for any id, so looking up an id not in the cache fails.
  CV::_bitmap.setPlatform([](const std::string&) { return nullptr; }, nullptr);
  try {
    ImageType image = "nothing.png";
    FAIL();
  } catch (const rt::Error& e) {
    // The error names the id that was missing.
    EXPECT_NE(std::string(e.what()).find("nothing.png"), std::string::npos);
  }
  EXPECT_THROW(TileType("nothing.png"), rt::Error);
}

}  // namespace
}  // namespace corvel
