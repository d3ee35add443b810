/*
 * Checks KP5's immediate-mode drawing. Each shape is drawn on CV::sprite and baked into a bitmap
 * sized to the shape plus its stroke margin, and a KImage placed by the current rect or ellipse
 * mode is returned. In hardware mode the bitmap lives in a fresh atlas per shape; in buffer mode
 * it is the image's own source, and bitmapOf reads either. Stroke, fill, modes, the vertex list
 * and the complex-mode gathering all live in KP5 statics. SetUp and TearDown reset CV, the atlas
 * pool and KP5 and clear the sprite so that no state leaks between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "corvel/CV.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"
#include "engine/SatCircle.hpp"
#include "engine/SatPolygon.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Tilesheet.hpp"
#include "rt/Error.hpp"
#include "rt/StdRandom.hpp"

namespace engine {
namespace {

using corvel::CV;
using plinth::display::BitmapData;
namespace atlas = corvel::graphics::atlas;

// Opaque white as a 32-bit pixel with alpha in the top byte. The default fill bakes to this value.
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class KP5Test : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::initStatics();
    CV::renderMode = corvel::RenderMode::HARDWARE;
    atlas::AtlasData::resetStatics();
    KP5::resetStatics();
    // The sprite keeps its drawing commands, so it is cleared here to make command counts
    // comparable.
    CV::sprite->graphics->clear();
  }
  void TearDown() override {
    KP5::resetStatics();
    atlas::AtlasData::resetStatics();
    CV::initStatics();
  }

  // The baked bitmap behind an image of either render mode.
  static const BitmapData& bitmapOf(const KImage& image) {
    // A hardware image reads its pixels from its atlas's tilesheet, and a buffer-mode image reads
    // them from its source bitmap.
    if (image._region) return *image._region->_parent->_tilesheet->bitmap();
    return *image._source;
  }
  static uint32_t alphaAt(const KImage& image, int32_t x, int32_t y) {
    return bitmapOf(image).getPixel32(x, y) >> 24;
  }
  // Returns the message of an rt::Error thrown by f, or an empty string when f completes. Other
  // exceptions pass through.
  static std::string errorOf(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::Error& e) {
      return e.message();
    }
    return "";
  }
};

TEST_F(KP5Test, InitialStateBakesAnOutlinedWhiteRectangle) {
  // The defaults are centre rect mode, a white fill and a 1-pixel black stroke. The stroke adds
  // one pixel on each side, giving 102 × 52. The origin sits at the middle, (51, 26), so x and y
  // name the centre.
  auto image = KP5::rect(10, 20, 100, 50);
  const BitmapData& bitmap = bitmapOf(*image);
  EXPECT_EQ(bitmap.width(), 102);
  EXPECT_EQ(bitmap.height(), 52);
  EXPECT_EQ(image->x, 10);
  EXPECT_EQ(image->y, 20);
  EXPECT_EQ(image->originX, 51);
  EXPECT_EQ(image->originY, 26);
  EXPECT_EQ(image->w, 102);
  EXPECT_EQ(image->scaleX, 1);
  EXPECT_EQ(bitmap.getPixel32(51, 26), kWhite);
  // The black outline runs along the rectangle's edge at (1, 1).
  uint32_t edge = bitmap.getPixel32(0, 26);
  EXPECT_GT(edge >> 24, 0u);
  EXPECT_EQ(edge & 0xFFFFFF, 0u);
  // One pixel in, the outline blends with the white fill, so the blue channel falls below full.
  EXPECT_LT(bitmap.getPixel32(1, 26) & 0xFF, 0xFFu);
}

TEST_F(KP5Test, GameRectanglesAreWhiteWithoutOutline) {
  KP5::noStroke();
  auto image = KP5::rect(0, 0, 100, 50);
  const BitmapData& bitmap = bitmapOf(*image);
  ASSERT_EQ(bitmap.width(), 100);
  ASSERT_EQ(bitmap.height(), 50);
  EXPECT_EQ(image->originX, 50);
  EXPECT_EQ(image->originY, 25);
  // Without a stroke, every pixel is opaque white from edge to edge.
  for (uint32_t p : bitmap.pixels()) ASSERT_EQ(p, kWhite);

  // In corner mode the origin is (0, 0) and x, y give the top-left corner.
  KP5::rectMode("corner");
  auto corner = KP5::rect(4, 5, 100, 50);
  EXPECT_EQ(corner->originX, 0);
  EXPECT_EQ(corner->originY, 0);
  EXPECT_EQ(corner->x, 4);
  EXPECT_EQ(corner->y, 5);
}

TEST_F(KP5Test, RectanglesTakeTheirColourFromTheImage) {
  // Buffer mode keeps a white source and tints a separate buffer, so a rectangle can be recoloured
  // after baking.
  CV::renderMode = corvel::RenderMode::BUFFER;
  KP5::noStroke();
  auto image = KP5::rect(0, 0, 8, 4);
  ASSERT_FALSE(image->_region);
  // 0x3366CC shows up in the buffer as the opaque 0xFF3366CC, while the source stays white.
  image->set_color(0x3366CC);
  EXPECT_EQ(image->_buffer->getPixel32(3, 2), 0xFF3366CCu);
  EXPECT_EQ(image->_source->getPixel32(3, 2), kWhite);
  image->set_color(0xFFFFFF);
  EXPECT_EQ(image->_buffer->getPixel32(3, 2), kWhite);
}

TEST_F(KP5Test, BitmapSizeIsTheCeilingOfSizePlusMargins) {
  KP5::noStroke();
  // The width is ceil(10.3) = 11.
  auto image = KP5::rect(0, 0, 10.3, 5);
  EXPECT_EQ(bitmapOf(*image).width(), 11);
  EXPECT_EQ(bitmapOf(*image).height(), 5);
  KP5::strokeWeight(2.5);
  // The margin is the stroke weight on each side: ceil(10 + 2 × 2.5) = 15 and ceil(5 + 5) = 10.
  auto thick = KP5::rect(0, 0, 10, 5);
  EXPECT_EQ(bitmapOf(*thick).width(), 15);
  EXPECT_EQ(bitmapOf(*thick).height(), 10);
}

TEST_F(KP5Test, EveryShapeGetsItsOwnAtlas) {
  KP5::noStroke();
  auto a = KP5::rect(0, 0, 4, 4);
  auto b = KP5::rect(0, 0, 4, 4);
  ASSERT_TRUE(a->_region && b->_region);
  EXPECT_NE(a->_region->_parent, b->_region->_parent);
  // Each shape adds one named atlas to the pool, and that name finds it again.
  EXPECT_EQ(atlas::AtlasData::poolSize(), 2u);
  EXPECT_TRUE(atlas::AtlasData::getAtlasDataByName(a->_region->_parent->_name));
}

// Shapes are baked again and again (a band on every frame of its slide, the
// background on every resize): an atlas goes with the last picture drawing from it.
TEST_F(KP5Test, AShapesAtlasGoesWithItsLastPicture) {
  KP5::noStroke();
  auto a = KP5::rect(0, 0, 4, 4);
  std::weak_ptr<atlas::AtlasData> data = a->_region->_parent;
  const std::string name = data.lock()->_name;
  a.reset();
  // Dropping the only image frees its atlas, and the atlas's name no longer resolves.
  EXPECT_TRUE(data.expired());
  EXPECT_EQ(atlas::AtlasData::getAtlasDataByName(name), nullptr);

  auto kept = KP5::rect(0, 0, 4, 4);
  // The loop's temporaries die straight away, so only kept's atlas stays in the pool.
  for (int i = 0; i < 500; ++i) KP5::rect(0, 0, 8, 8);
  EXPECT_EQ(atlas::AtlasData::poolSize(), 1u);
  EXPECT_LT(atlas::AtlasData::_unnamedPool.size(), 200u);  // forgotten entries are pruned
  EXPECT_EQ(atlas::AtlasData::getAtlasDataByName(kept->_region->_parent->_name), kept->_region->_parent);
}

TEST_F(KP5Test, RoundedCornersLeaveTheCornersOut) {
  KP5::noStroke();
  KP5::rectMode("corner");
  // A radius of 10 cuts each corner. The corner pixels are fully transparent, while mid-edge and
  // inner pixels are opaque white.
  auto image = KP5::rect(0, 0, 40, 30, 10);
  EXPECT_EQ(alphaAt(*image, 0, 0), 0u);
  EXPECT_EQ(alphaAt(*image, 1, 1), 0u);
  EXPECT_EQ(alphaAt(*image, 39, 29), 0u);
  EXPECT_EQ(alphaAt(*image, 37, 1), 0u);
  EXPECT_EQ(bitmapOf(*image).getPixel32(10, 10), kWhite);
  EXPECT_EQ(bitmapOf(*image).getPixel32(0, 15), kWhite);
  EXPECT_EQ(bitmapOf(*image).getPixel32(20, 0), kWhite);
  EXPECT_EQ(bitmapOf(*image).getPixel32(20, 15), kWhite);

  auto square = KP5::rect(0, 0, 40, 30);
  // Without a radius, the corner pixel is filled.
  EXPECT_EQ(bitmapOf(*square).getPixel32(0, 0), kWhite);
}

TEST_F(KP5Test, ZeroSizesFailAndLeaveTheSpriteAlone) {
  KP5::noStroke();
  auto first = KP5::rect(0, 0, 5, 5);
  auto before = CV::sprite->graphics->commands().size();
  // A zero side throws before anything is drawn. The command count and the pool size stay as they
  // were after the first rectangle.
  EXPECT_EQ(errorOf([] { KP5::rect(0, 0, 0, 10); }), KP5::kIllegalRect);
  EXPECT_EQ(errorOf([] { KP5::rect(0, 0, 10, 0); }), KP5::kIllegalRect);
  EXPECT_EQ(errorOf([] { KP5::ellipse(5, 5, 0, 20); }), KP5::kIllegalEllipse);
  EXPECT_EQ(CV::sprite->graphics->commands().size(), before);
  EXPECT_EQ(atlas::AtlasData::poolSize(), 1u);
  // Only exactly 0 is refused.
  EXPECT_NO_THROW(KP5::rect(0, 0, 0.25, 10));
}

TEST_F(KP5Test, SizesWithoutPixelsBakeAnEmptyPicture) {
  KP5::noStroke();
  // A negative width does not throw. It bakes a picture of zero width, with w at 0 and the scale
  // at 1.
  auto negative = KP5::rect(0, 0, -50, 10);
  EXPECT_EQ(negative->get_width(), 0);
  EXPECT_EQ(negative->w, 0);
  EXPECT_EQ(negative->scaleX, 1);
  KP5::complexMode();
  EXPECT_EQ(KP5::getComplex()->get_height(), 0);
}

TEST_F(KP5Test, ModesAcceptOnlyTheTwoCentreSpellings) {
  struct Case {
    std::optional<std::string> mode;
    const char* expected;
  };
  // Only "center" and "CENTER" select centre mode. Mixed case, the empty string and a missing
  // argument all fall back to corner.
  for (const Case& c : {Case{"center", "center"}, Case{"CENTER", "center"}, Case{"Center", "corner"},
                        Case{std::nullopt, "corner"}, Case{"corner", "corner"}, Case{"", "corner"}}) {
    KP5::rectMode(c.mode);
    KP5::ellipseMode(c.mode);
    EXPECT_EQ(KP5::rectMode_, c.expected) << c.mode.value_or("(none)");
    EXPECT_EQ(KP5::ellipseMode_, c.expected) << c.mode.value_or("(none)");
  }
}

TEST_F(KP5Test, EllipseWithOneSizeIsACircle) {
  KP5::noStroke();
  // A single size gives a 20×20 circle, and centre ellipse mode puts the origin at 10.
  auto image = KP5::ellipse(5, 5, 20);
  const BitmapData& bitmap = bitmapOf(*image);
  EXPECT_EQ(bitmap.width(), 20);
  EXPECT_EQ(bitmap.height(), 20);
  EXPECT_EQ(image->originX, 10);
  EXPECT_EQ(image->x, 5);
  EXPECT_EQ(bitmap.getPixel32(10, 10), kWhite);
  EXPECT_EQ(bitmap.getPixel32(10, 1), kWhite);
  // The corners of the bounding box lie outside the circle and stay transparent.
  EXPECT_EQ(alphaAt(*image, 0, 0), 0u);
  EXPECT_EQ(alphaAt(*image, 19, 19), 0u);

  KP5::ellipseMode("corner");
  // In corner mode the origin moves to 0.
  EXPECT_EQ(KP5::ellipse(5, 5, 20, 10)->originX, 0);
}

TEST_F(KP5Test, LineBitmapCarriesTheMarginTwice) {
  // With the default 1-pixel stroke, the bitmap is 10 + 4 = 14 by 0 + 4 = 4. The picture sits at
  // (−1, −1), one pixel up and to the left of the start point.
  auto image = KP5::line(0, 0, 10, 0);
  EXPECT_EQ(bitmapOf(*image).width(), 14);
  EXPECT_EQ(bitmapOf(*image).height(), 4);
  EXPECT_EQ(image->x, -1);
  EXPECT_EQ(image->y, -1);
  EXPECT_EQ(image->originX, 0);
  // The line lies relative to its own corner, whatever its direction.
  auto back = KP5::line(30, 12, 20, 2);
  EXPECT_EQ(back->x, 19);
  EXPECT_EQ(back->y, 1);
  EXPECT_EQ(bitmapOf(*back).width(), 14);
  EXPECT_EQ(bitmapOf(*back).height(), 14);
}

TEST_F(KP5Test, PointIsARectangleOrASmallCircle) {
  auto dot = KP5::point(3, 4);
  // The default point bakes a 3-pixel-wide picture placed at the point itself.
  EXPECT_EQ(bitmapOf(*dot).width(), 3);
  EXPECT_EQ(dot->x, 3);

  KP5::strokeWeight(8);
  KP5::ellipseMode("corner");
  // At weight 8 the point bakes an 18-wide bitmap with its origin at 9, even in corner ellipse
  // mode.
  auto round = KP5::point(3, 4);
  EXPECT_EQ(bitmapOf(*round).width(), 18);
  EXPECT_EQ(round->originX, 9);

  // A weight between 1 and 4 gives a one-pixel circle rather than an error.
  KP5::strokeWeight(2);
  auto small = KP5::point(0, 0);
  EXPECT_EQ(bitmapOf(*small).width(), 5);
}

TEST_F(KP5Test, BackgroundPutsBackOnlyAnActiveFill) {
  CV::width = 30;
  CV::height = 20;
  KP5::noFill();
  // The bitmap covers CV::width × CV::height in the given colour. With fill off, that colour stays
  // behind as fillColor at alpha 1, and the stroke reads 1.
  auto image = KP5::background(0x112233);
  EXPECT_EQ(bitmapOf(*image).width(), 30);
  EXPECT_EQ(bitmapOf(*image).height(), 20);
  EXPECT_EQ(bitmapOf(*image).getPixel32(5, 5), 0xFF112233u);
  EXPECT_EQ(KP5::fillColor, 0x112233);
  EXPECT_EQ(KP5::fillAlpha, 1);
  EXPECT_EQ(KP5::strokeThickness, 1);

  KP5::fill(0x445566, 0.5);
  // With an active fill, background puts it back afterwards: 0x445566 at 0.5.
  KP5::background(0x112233, 0.75);
  EXPECT_EQ(KP5::fillColor, 0x445566);
  EXPECT_EQ(KP5::fillAlpha, 0.5);

  KP5::noStroke();
  // A stroke that is off stays off through background, so the thickness is 0.
  KP5::background(0);
  EXPECT_EQ(KP5::strokeThickness, 0);
}

TEST_F(KP5Test, StyleIsStoredAndRestoredAsIs) {
  // Restoring before anything has been stored fails with the runtime's null-object error.
  EXPECT_EQ(errorOf([] { KP5::restoreStyle(); }), rt::kNullObjectReference);
  KP5::stroke(0x123456, 0.5);
  KP5::strokeWeight(3);
  KP5::fill(0xABCDEF, 0.25);
  KP5::ellipseMode("corner");
  // Writing the field directly skips rectMode's normalisation, which shows that the stored copy is
  // exact.
  KP5::rectMode_ = "Weird";
  KP5::storeStyle();
  KP5::stroke(0xFF0000);
  KP5::noStroke();
  KP5::noFill();
  KP5::rectMode("center");
  KP5::ellipseMode("center");
  KP5::restoreStyle();
  EXPECT_EQ(KP5::strokeColor, 0x123456);
  EXPECT_EQ(KP5::strokeAlpha, 0.5);
  EXPECT_EQ(KP5::strokeThickness, 3);
  EXPECT_EQ(KP5::fillColor, 0xABCDEF);
  EXPECT_EQ(KP5::fillAlpha, 0.25);
  EXPECT_EQ(KP5::ellipseMode_, "corner");
  // The modes come back without the setters' normalisation.
  EXPECT_EQ(KP5::rectMode_, "Weird");
  EXPECT_TRUE(KP5::storedStyle);
}

TEST_F(KP5Test, ShapesNeedTwoVertices) {
  KP5::beginShape();
  KP5::vertex(3, 4);
  // A single vertex is refused, but the list is kept, so a second vertex can still be added to the
  // same shape.
  EXPECT_EQ(errorOf([] { KP5::endShape(); }), KP5::kIllegalShape);
  ASSERT_EQ(KP5::vectArray.size(), 1u);

  KP5::vertex(13, 4);
  // endShape empties vectArray and leaves the drawn vertices in sommets, where (3, 4) and (13, 4)
  // have become (1, 1) and (11, 1).
  auto image = KP5::endShape(false);
  EXPECT_TRUE(KP5::vectArray.empty());
  ASSERT_TRUE(KP5::sommets);
  EXPECT_EQ(*KP5::sommets, (std::vector<double>{1, 1, 11, 1}));
  EXPECT_EQ(bitmapOf(*image).width(), 14);
  EXPECT_EQ(bitmapOf(*image).height(), 4);
  EXPECT_EQ(image->x, 1);
  EXPECT_EQ(image->originX, 7);
}

TEST_F(KP5Test, TriangleIsAClosedFilledShape) {
  KP5::noStroke();
  KP5::rectMode("corner");
  auto image = KP5::triangle(10, 10, 30, 10, 10, 30);
  // Without a stroke the vertices are relative to the shape's corner: (10, 10), (30, 10) and (10,
  // 30) become (0, 0), (20, 0) and (0, 20).
  EXPECT_EQ(*KP5::sommets, (std::vector<double>{0, 0, 20, 0, 0, 20}));
  EXPECT_EQ(bitmapOf(*image).width(), 20);
  EXPECT_EQ(image->x, 0);
  EXPECT_EQ(image->originX, 0);
  EXPECT_EQ(bitmapOf(*image).getPixel32(3, 3), kWhite);
  // (17, 17) lies beyond the hypotenuse, so it stays transparent.
  EXPECT_EQ(alphaAt(*image, 17, 17), 0u);
  EXPECT_EQ(KP5::quad(0, 0, 8, 0, 8, 6, 0, 6)->get_width(), 8);
}

TEST_F(KP5Test, RandomPolygonTakesOneSeededStep) {
  CV::_seed = 1234;
  // Two draws from seed 1234 show where the sequence stands after randomPolygon's single step.
  double second = (CV::get_random(), CV::get_random());
  CV::_seed = 1234;
  rt::StdRandom::seed(7);
  KP5::noStroke();
  KP5::randomPolygon(50);
  // randomPolygon used exactly one step of CV's seeded sequence.
  EXPECT_EQ(CV::get_random(), second);
  ASSERT_TRUE(KP5::sommets);
  size_t corners = KP5::sommets->size() / 2;
  EXPECT_GE(corners, 3u);
  EXPECT_LE(corners, 8u);
  // 3 + trunc(6 × the draw): from seed 100302 the draw is 1685775714 / 2147483647 = 0.785,
  // so 3 + trunc(4.71) = 7 corners.
  CV::_seed = 100302;
  KP5::randomPolygon(50);
  EXPECT_EQ(KP5::sommets->size(), 14u);
  // The seed now holds the state that produced that draw.
  EXPECT_EQ(CV::_seed, 1685775714);

  // With (50, 20, 5) the polygon has 5 corners, and every coordinate stays within 0..100.
  KP5::randomPolygon(50, 20, 5);
  ASSERT_EQ(KP5::sommets->size(), 10u);
  for (double v : *KP5::sommets) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 100);
  }
}

TEST_F(KP5Test, ComplexModeBakesEverythingTogether) {
  KP5::complexMode();
  auto empty = KP5::getComplex();
  // An empty gathering bakes a 2×2 bitmap, and getComplex switches complex mode off.
  EXPECT_EQ(bitmapOf(*empty).width(), 2);
  EXPECT_EQ(bitmapOf(*empty).height(), 2);
  EXPECT_FALSE(KP5::complexMode_);

  KP5::noStroke();
  KP5::rectMode("corner");
  KP5::complexMode();
  // In complex mode the shapes are only gathered, and their union is baked as one 20×15 picture.
  KP5::rect(0, 0, 10, 10);
  KP5::rect(0, 0, 20, 5);
  KP5::line(0, 0, 0, 15);
  auto both = KP5::getComplex();
  EXPECT_EQ(bitmapOf(*both).width(), 20);
  EXPECT_EQ(bitmapOf(*both).height(), 15);
  EXPECT_EQ(bitmapOf(*both).getPixel32(15, 2), kWhite);
  EXPECT_EQ(bitmapOf(*both).getPixel32(5, 8), kWhite);
  // (15, 8) lies outside both rectangles and off the line, so it stays transparent.
  EXPECT_EQ(alphaAt(*both, 15, 8), 0u);
  EXPECT_EQ(both->x, 0);
  // Baking the gathering leaves the sprite with no commands.
  EXPECT_TRUE(CV::sprite->graphics->commands().empty());
}

TEST_F(KP5Test, ColliderShapesDrawThemselves) {
  KP5::noStroke();
  SatPolygon polygon({0, 0, 10, 0, 10, 5});
  // The polygon draws itself at 10×5, the extent of its vertices, and leaves no vertices behind in
  // vectArray.
  auto p = polygon.draw();
  EXPECT_EQ(bitmapOf(*p).width(), 10);
  EXPECT_EQ(bitmapOf(*p).height(), 5);
  EXPECT_TRUE(KP5::vectArray.empty());

  SatCircle circle(12);
  // A SatCircle built with 12 bakes a 12×12 bitmap.
  auto c = circle.draw();
  EXPECT_EQ(bitmapOf(*c).width(), 12);
  EXPECT_EQ(bitmapOf(*c).height(), 12);
}

}  // namespace
}  // namespace engine
