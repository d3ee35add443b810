/*
 * Checks Bitmap's defaults, and that Bitmaps built on one shared BitmapData see each other's pixel
 * changes. It also checks that a Bitmap added to a Sprite gets that sprite as its parent and
 * exposes smoothing by name through rt::getField.
 */
#include <gtest/gtest.h>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/Sprite.hpp"

using plinth::display::Bitmap;
using plinth::display::BitmapData;
using plinth::display::PixelSnapping;

TEST(BitmapTest, DefaultsAreAutoSnappingWithoutSmoothing) {
  Bitmap empty;
  EXPECT_EQ(empty.bitmapData, nullptr);
  EXPECT_EQ(empty.pixelSnapping, PixelSnapping::AUTO);
  EXPECT_FALSE(empty.smoothing);
}

TEST(BitmapTest, BitmapsShareTheirPixelData) {
  auto data = std::make_shared<BitmapData>(2, 2, true, 0);
  auto a = std::make_shared<Bitmap>(data, PixelSnapping::NEVER, true);
  Bitmap b(data);
  data->setPixel32(1, 1, 0xFF00FF00);
  EXPECT_EQ(b.bitmapData->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(a->pixelSnapping, PixelSnapping::NEVER);
  EXPECT_TRUE(a->smoothing);

  auto holder = std::make_shared<plinth::display::Sprite>();
  holder->addChild(a);
  EXPECT_EQ(a->parent(), holder.get());
  EXPECT_TRUE(rt::getField(*a, "smoothing").toBool());
}
