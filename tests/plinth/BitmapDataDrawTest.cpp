#include <gtest/gtest.h>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/text/TextField.hpp"
#include "support/TestFont.hpp"

using plinth::display::Bitmap;
using plinth::display::BitmapData;
using plinth::display::BlendMode;
using plinth::geom::ColorTransform;
using plinth::geom::Matrix;
using plinth::geom::Point;
using plinth::geom::Rectangle;

TEST(BitmapDataCopyPixels, ReplacesOrMergesAndClipsAtEveryEdge) {
  BitmapData source(2, 2, true, 0x80FF0000);
  BitmapData target(4, 4, true, 0xFF0000FF);
  target.copyPixels(source, Rectangle(0, 0, 2, 2), Point(-1, 3));
  EXPECT_EQ(target.getPixel32(0, 3), 0x80FF0000u);  // only the one pixel inside
  EXPECT_EQ(target.getPixel32(1, 3), 0xFF0000FFu);
  EXPECT_EQ(target.getPixel32(0, 2), 0xFF0000FFu);

  target.copyPixels(source, Rectangle(0, 0, 2, 2), Point(2, 0), true);
  EXPECT_EQ(target.getPixel32(2, 0), 0xFF80007Fu);  // half red over opaque blue
  EXPECT_EQ(target.getPixel32(3, 1), 0xFF80007Fu);

  BitmapData empty(4, 4, true, 0);
  empty.copyPixels(source, Rectangle(0, 0, 2, 2), Point(0, 0), true);
  EXPECT_EQ(empty.getPixel32(1, 1), 0x80FF0000u);  // over nothing keeps the colour exact
}

TEST(BitmapDataCopyPixels, CopiesWithinOneBitmapFromItsOldPixels) {
  BitmapData bitmap(3, 1, true, 0);
  bitmap.setPixel32(0, 0, 0xFF000001);
  bitmap.setPixel32(1, 0, 0xFF000002);
  bitmap.copyPixels(bitmap, Rectangle(0, 0, 2, 1), Point(1, 0));
  EXPECT_EQ(bitmap.getPixel32(1, 0), 0xFF000001u);
  EXPECT_EQ(bitmap.getPixel32(2, 0), 0xFF000002u);
}

TEST(BitmapDataColorTransform, MultipliesAddsAndClampsWithinTheRectangle) {
  BitmapData bitmap(2, 1, true, 0xFF808080);
  bitmap.colorTransform(Rectangle(0, 0, 1, 1), ColorTransform(0.5, 1, 1, 0.5, 0, 200, -300, 0));
  EXPECT_EQ(bitmap.getPixel32(0, 0), 0x8040FF00u);
  EXPECT_EQ(bitmap.getPixel32(1, 0), 0xFF808080u);
}

TEST(BitmapDataDraw, PlacesPixelsThroughTheMatrixAndLeavesTheRestExact) {
  BitmapData source(2, 1, true, 0);
  source.setPixel32(0, 0, 0xFFFF0000);
  source.setPixel32(1, 0, 0xFF00FF00);
  BitmapData target(6, 4, true, 0x80123456);
  Matrix m(2, 0, 0, 2, 1, 1);  // twice the size, moved by (1, 1)
  target.draw(source, &m);
  EXPECT_EQ(target.getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(target.getPixel32(2, 2), 0xFFFF0000u);
  EXPECT_EQ(target.getPixel32(3, 1), 0xFF00FF00u);
  EXPECT_EQ(target.getPixel32(0, 0), 0x80123456u);
  EXPECT_EQ(target.getPixel32(5, 3), 0x80123456u);

  Rectangle clip(0, 0, 2, 4);
  BlendMode add = BlendMode::ADD;
  ColorTransform half(1, 1, 1, 0.5);
  BitmapData second(6, 4, true, 0xFF000000);
  second.draw(source, &m, &half, &add, &clip);
  EXPECT_EQ(second.getPixel32(1, 1), 0xFF800000u);
  EXPECT_EQ(second.getPixel32(3, 1), 0xFF000000u);  // clipped away
}

TEST(BitmapDataDraw, DrawsABitmapsDataAndASpritesVectors) {
  auto data = std::make_shared<BitmapData>(1, 1, true, 0xFF00FF00);
  Bitmap bitmap(data);
  BitmapData target(8, 8, true, 0);
  Matrix at(1, 0, 0, 1, 7, 7);
  target.draw(bitmap, &at);
  EXPECT_EQ(target.getPixel32(7, 7), 0xFF00FF00u);

  plinth::display::Sprite sprite;
  sprite.graphics->beginFill(0xFF0000, 0.5);
  sprite.graphics->drawCircle(3, 3, 3);
  sprite.graphics->endFill();
  target.draw(sprite);
  EXPECT_EQ(target.getPixel32(3, 3), 0x80FF0000u);
  EXPECT_EQ(target.getPixel32(6, 0), 0u);

  sprite.graphics->clear();
  sprite.graphics->lineStyle(2, 0x0000FF, 1);
  sprite.graphics->moveTo(0, 7);
  sprite.graphics->lineTo(6, 7);
  target.draw(sprite);
  EXPECT_EQ(target.getPixel32(3, 6), 0xFF0000FFu);
  EXPECT_EQ(target.getPixel32(7, 7), 0xFF00FF00u);  // past the line's end
}

TEST(BitmapDataDraw, DrawsATextFieldsGlyphs) {
  plinth::text::Font::clearRegistry();
  std::string font = testing_support::registerRepoFont();
  plinth::text::TextField field;
  field.set_defaultTextFormat(plinth::text::TextFormat(font, 16, 0x00FF00));
  field.set_text("H");
  field.set_width(20);
  field.set_height(20);
  BitmapData target(20, 20, true, 0);
  target.draw(field);
  int32_t inked = 0;
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) inked += target.getPixel32(x, y) == 0xFF00FF00u ? 1 : 0;
  EXPECT_GT(inked, 10);
  EXPECT_EQ(target.getPixel32(0, 0), 0u);
  plinth::text::Font::clearRegistry();
}
