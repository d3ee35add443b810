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

namespace {
// A 3 × 2 source whose pixels all differ: 0xFF0000yx with x and y counted from 1.
BitmapData distinctSource() {
  BitmapData source(3, 2, true, 0);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) source.setPixel32(x, y, 0xFF000000u + (y + 1) * 0x10u + (x + 1));
  return source;
}
}  // namespace

// Each copied pixel comes from its own place in the source, so a wrong source
// offset, a clip that moves one origin without the other or rounding instead
// of truncation shows.
TEST(BitmapDataCopyPixels, TakesEachPixelFromItsPlaceInTheSource) {
  struct Case {
    Rectangle rect;
    Point dest;
    std::vector<std::pair<std::pair<int32_t, int32_t>, uint32_t>> copied;  // target pixel -> source value
  };
  const uint32_t s11 = 0xFF000011, s21 = 0xFF000012, s31 = 0xFF000013;  // row y = 0
  const uint32_t s12 = 0xFF000021, s22 = 0xFF000022, s32 = 0xFF000023;  // row y = 1
  const std::vector<Case> cases = {
      {{1, 0, 2, 2}, {0, 1}, {{{0, 1}, s21}, {{1, 1}, s31}, {{0, 2}, s22}, {{1, 2}, s32}}},
      {{0, 0, 3, 2}, {-1, -1}, {{{0, 0}, s22}, {{1, 0}, s32}}},
      {{-1, -1, 3, 3}, {2, 2}, {{{3, 3}, s11}}},
      {{1.9, 0.5, 2, 1.9}, {0.7, 2.9}, {{{0, 2}, s21}, {{1, 2}, s31}}},
      {{2, 1, 5, 5}, {3, 0}, {{{3, 0}, s32}}},
      {{0, 1, 3, 1}, {2, 3}, {{{2, 3}, s12}, {{3, 3}, s22}}},
  };
  const BitmapData source = distinctSource();
  for (const Case& c : cases) {
    BitmapData target(4, 4, true, 0x11111111);
    target.copyPixels(source, c.rect, c.dest);
    for (int32_t y = 0; y < 4; ++y)
      for (int32_t x = 0; x < 4; ++x) {
        uint32_t expected = 0x11111111;
        for (const auto& [at, value] : c.copied)
          if (at == std::pair{x, y}) expected = value;
        EXPECT_EQ(target.getPixel32(x, y), expected)
            << "rect " << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height << " to "
            << c.dest.x << "," << c.dest.y << ", target pixel " << x << "," << y;
      }
  }
}

// Straight alpha, source over: out alpha = sa + da (1 - sa); each channel is
// (sc sa + dc da (1 - sa)) / out alpha. The values are chosen so that every
// result is a whole number: with sa = 0x55 (1/3) over da = 0x99 (3/5), out
// alpha is 0xBB (11/15) and a channel is (5 sc + 6 dc) / 11; over an opaque
// pixel a channel is (sc + 2 dc) / 3.
TEST(BitmapDataCopyPixels, MergesHalfTransparentPixelsByTheirAlpha) {
  struct Case {
    uint32_t src, dst;
    bool opaqueTarget;
    uint32_t out;
  };
  const Case cases[] = {
      {0x55FFB021, 0x99F458DC, false, 0xBBF98087}, {0x55FFB021, 0xFFF359DB, true, 0xFFF7769D},
      {0x55FFB021, 0xFFF359DB, false, 0xFFF7769D}, {0x00FFFFFF, 0x99F458DC, false, 0x99F458DC},
      {0xFF123456, 0x99F458DC, false, 0xFF123456}, {0x55FFB021, 0x00F458DC, false, 0x55FFB021},
  };
  for (const Case& c : cases) {
    BitmapData source(2, 1, true, 0);
    source.setPixel32(1, 0, c.src);
    BitmapData target(2, 1, !c.opaqueTarget, c.dst);
    target.copyPixels(source, Rectangle(1, 0, 1, 1), Point(0, 0), true);
    EXPECT_EQ(target.getPixel32(0, 0), c.out) << std::hex << c.src << " over " << c.dst;
    EXPECT_EQ(target.getPixel32(1, 0), c.dst);
  }
}

TEST(BitmapDataColorTransform, MultipliesAddsAndClampsWithinTheRectangle) {
  BitmapData bitmap(2, 1, true, 0xFF808080);
  bitmap.colorTransform(Rectangle(0, 0, 1, 1), ColorTransform(0.5, 1, 1, 0.5, 0, 200, -300, 0));
  EXPECT_EQ(bitmap.getPixel32(0, 0), 0x8040FF00u);
  EXPECT_EQ(bitmap.getPixel32(1, 0), 0xFF808080u);
}

// Each channel has its own multiplier and offset; the result is rounded, halves up.
TEST(BitmapDataColorTransform, EachChannelByItsOwnFactorsOnlyInsideTheRectangle) {
  BitmapData bitmap(3, 2, true, 0);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) bitmap.setPixel32(x, y, 0x80402010u + static_cast<uint32_t>(y * 3 + x));
  bitmap.colorTransform(Rectangle(0, 1, 2, 5), ColorTransform(0.25, 0.75, 1.5, 2, 1, -2, 3.5, -4));
  // (1, 1) holds 0x80402014: alpha 128 × 2 − 4 = 252, red 64 × 0.25 + 1 = 17,
  // green 32 × 0.75 − 2 = 22, blue 20 × 1.5 + 3.5 = 33.5, taken up to 34;
  // (0, 1) holds 0x80402013, whose blue 19 gives 32.
  EXPECT_EQ(bitmap.getPixel32(0, 1), 0xFC111620u);
  EXPECT_EQ(bitmap.getPixel32(1, 1), 0xFC111622u);
  EXPECT_EQ(bitmap.getPixel32(2, 1), 0x80402015u);
  for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(bitmap.getPixel32(x, 0), 0x80402010u + static_cast<uint32_t>(x));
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

// Shapes on whole pixels, each wider than tall, checked at pixels well inside
// and well outside, where anti-aliasing does not reach.
TEST(BitmapDataDraw, VectorShapesKeepTheirOwnWidthAndHeight) {
  struct Case {
    const char* name;
    std::function<void(plinth::display::Graphics&)> shape;
    std::vector<std::pair<int32_t, int32_t>> inside, outside;
  };
  const std::vector<Case> cases = {
      {"rectangle 6 × 2 at (1, 1)",
       [](auto& g) { g.drawRect(1, 1, 6, 2); },
       {{6, 2}, {1, 1}},
       {{2, 4}, {7, 1}}},
      {"ellipse in 8 × 4 at (0, 0)",
       [](auto& g) { g.drawEllipse(0, 0, 8, 4); },
       {{4, 2}, {1, 2}},
       {{4, 5}, {4, 6}}},
      // From (0, 0) to (10, 0) through the control point (5, 10): the curve dips to y = 5 halfway
      // and stays at y = 4.8 or lower on the screen across column 5.
      {"curve below its chord",
       [](auto& g) {
         g.moveTo(0, 0);
         g.curveTo(5, 10, 10, 0);
       },
       {{5, 3}, {5, 1}},
       {{5, 6}, {1, 4}}},
  };
  for (const Case& c : cases) {
    plinth::display::Sprite sprite;
    sprite.graphics->beginFill(0xFF0000, 1);
    c.shape(*sprite.graphics);
    sprite.graphics->endFill();
    BitmapData target(12, 8, true, 0);
    target.draw(sprite);
    for (auto [x, y] : c.inside)
      EXPECT_EQ(target.getPixel32(x, y), 0xFFFF0000u) << c.name << " " << x << "," << y;
    for (auto [x, y] : c.outside) EXPECT_EQ(target.getPixel32(x, y), 0u) << c.name << " " << x << "," << y;
  }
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
  plinth::text::Font::clearRegistry();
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
  plinth::text::Font::clearRegistry();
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
