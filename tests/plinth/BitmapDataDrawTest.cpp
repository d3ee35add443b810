#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/BlendMode.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/geom/ColorTransform.hpp"
#include "plinth/geom/Point.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "plinth/text/TextField.hpp"
#include "rt/Trace.hpp"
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
}

namespace {

// Collects trace lines while it lives.
struct TraceLines {
  std::vector<std::string> lines;
  rt::TraceHandler previous;
  TraceLines() {
    previous =
        rt::setTraceHandler([this](const std::string&, int, const std::string& m) { lines.push_back(m); });
  }
  ~TraceLines() { rt::setTraceHandler(previous); }
};

}  // namespace

// cairo makes no surface of 32768 pixels or more a side (and draws no picture
// into one 32767 wide): such a drawing is left out, whole, with one trace
// line that names the size.
TEST(BitmapDataDraw, PicturesPastTheDrawingLimitAreLeftOutWithOneTraceLine) {
  BitmapData dot(1, 1, true, 0xFFFF0000);
  BitmapData wideDot(32768, 1, true, 0xFFFF0000);
  auto spriteWithChildren = [&] {
    auto sprite = std::make_shared<plinth::display::Sprite>();
    sprite->graphics->beginFill(0x00FF00, 1);
    sprite->graphics->drawRect(0, 0, 1, 1);
    for (int i = 0; i < 3; ++i)
      sprite->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(1, 1)));
    return sprite;
  };
  struct Case {
    const char* name;
    int32_t targetWidth, targetHeight;
    std::function<void(BitmapData&)> draw;
    const char* size;  // as the trace line gives it
  } const cases[] = {
      {"wide target", 32767, 1, [&](BitmapData& t) { t.draw(dot); }, "32767 x 1"},
      {"tall target", 1, 40000, [&](BitmapData& t) { t.draw(*spriteWithChildren()); }, "1 x 40000"},
      {"wide source", 4, 4, [&](BitmapData& t) { t.draw(wideDot); }, "32768 x 1"},
      {"wide bitmap", 4, 4, [&](BitmapData& t) { t.draw(Bitmap(std::make_shared<BitmapData>(1, 33000))); },
       "1 x 33000"},
  };
  for (const auto& c : cases) {
    BitmapData target(c.targetWidth, c.targetHeight, true, 0);
    uint32_t version = target.version();
    TraceLines trace;
    c.draw(target);
    EXPECT_EQ(target.version(), version) << c.name;
    EXPECT_EQ(target.getPixel32(0, 0), 0u) << c.name;
    ASSERT_EQ(trace.lines.size(), 1u) << c.name;
    EXPECT_NE(trace.lines[0].find(c.size), std::string::npos) << c.name << ": " << trace.lines[0];
  }
}

TEST(BitmapDataDraw, TheLargestSidesAreStillDrawn) {
  BitmapData dot(1, 1, true, 0xFFFF0000);
  BitmapData target(32766, 1, true, 0);
  Matrix m(1, 0, 0, 1, 32765, 0);
  BitmapData wideSource(32767, 1, true, 0);
  wideSource.setPixel32(32766, 0, 0xFF00FF00);
  Matrix back(1, 0, 0, 1, -32766, 0);
  BitmapData small(1, 1, true, 0);
  TraceLines trace;
  target.draw(dot, &m);
  small.draw(wideSource, &back);
  EXPECT_EQ(target.getPixel32(32765, 0), 0xFFFF0000u);
  EXPECT_EQ(small.getPixel32(0, 0), 0xFF00FF00u);
  EXPECT_TRUE(trace.lines.empty());
}

TEST(BitmapDataDraw, ALongTextFieldIsLeftOutWithOneTraceLine) {
  std::string font = testing_support::registerRepoFont();
  plinth::text::TextField field;
  field.set_defaultTextFormat(plinth::text::TextFormat(font, 32, 0x00FF00));
  field.set_text(std::string(2000, 'W'));
  field.set_width(field.get_textWidth() + 4);
  field.set_height(field.get_textHeight() + 4);
  ASSERT_GT(field.get_width(), 32767);
  BitmapData target(64, 64, true, 0);
  TraceLines trace;
  target.draw(field);
  EXPECT_EQ(target.getPixel32(10, 10), 0u);
  EXPECT_EQ(trace.lines.size(), 1u);
}

// Pixels that cannot be held leave the bitmap empty instead of ending the process.
TEST(BitmapDataNew, ASizeBeyondMemoryStaysEmptyWithOneTraceLine) {
  TraceLines trace;
  BitmapData huge(2147483647, 2147483647, true, 0);
  EXPECT_EQ(huge.width(), 0);
  EXPECT_EQ(huge.height(), 0);
  EXPECT_TRUE(huge.pixels().empty());
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_NE(trace.lines[0].find("2147483647 x 2147483647"), std::string::npos) << trace.lines[0];
  BitmapData target(2, 2, true, 0);
  target.draw(huge);  // an empty source draws nothing and says nothing
  EXPECT_EQ(trace.lines.size(), 1u);
}
