/*
 * Checks how Image places and tints its tile in the hardware batch, and how it builds, tints,
 * mirrors and draws its bitmap buffer in software mode. The fixture fixes the screen's full scale
 * at 2 by 3, so every x in a batch record is doubled and every y tripled. It also clears the atlas
 * pool before and after each test. hardwareImage keeps the atlas data in the fixture so that
 * lastRecord can read back the record renderAtlas just appended. SoftwareImageTest runs the same
 * setup, then switches to buffer mode before any image is made.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Screen.hpp"
#include "corvel/graphics/Image.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/masks/Polygon.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Error.hpp"
#include "support/ErrorText.hpp"

namespace corvel::graphics {
namespace {

using plinth::display::BitmapData;
using plinth::geom::Point;
using plinth::geom::Rectangle;

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::initStatics();
    CV::renderMode = RenderMode::HARDWARE;
    CV::screen = std::make_shared<Screen>();
    // Unequal scales on the two axes make a swapped x and y factor show up in the expected
    // numbers.
    CV::screen->fullScaleX = 2;
    CV::screen->fullScaleY = 3;
    // Atlas data lives in a static pool, so resetting it here and in TearDown keeps one test's
    // atlases out of the next.
    atlas::AtlasData::resetStatics();
  }
  void TearDown() override {
    atlas::AtlasData::resetStatics();
    CV::initStatics();
  }

  std::shared_ptr<Image> hardwareImage(int32_t w, int32_t h) {
    data = atlas::AtlasData::create(std::make_shared<BitmapData>(w, h));
    return Image::create(ImageType(atlas::Atlas::loadImageAsRegion(data)));
  }
  // The last record of the smoothed batch: x, y, index, a, b, c, d, r, g, b, alpha.
  std::vector<double> lastRecord() const {
    // Each record is 11 doubles, and _smoothDataIndex marks the end of what has been written. The
    // 11 values just before it are therefore the newest tile.
    auto end = data->_smoothData.begin() + data->_smoothDataIndex;
    return std::vector<double>(end - 11, end);
  }

  std::shared_ptr<atlas::AtlasData> data;
};

TEST_F(ImageTest, AngleZeroPlacesTheTileAtTheScaledPosition) {
  auto image = hardwareImage(32, 16);
  image->x = 5;
  image->y = 7;
  image->originX = 10;
  image->originY = 5;
  image->scrollX = 0.5;
  Point point(100, 200), camera(20, 40);
  image->renderAtlas(0, point, camera);
  auto r = lastRecord();
  // Position is (point + x − origin − camera × scrollX) × full scale. For x that is (100 + 5 − 10
  // − 10) × 2 = 170, and for y (200 + 7 − 5 − 40) × 3 = 486. The entries a and d are the scale
  // times 2 and 3.
  EXPECT_EQ(r[0], (100 + 5 - 10 - 20 * 0.5) * 2);
  EXPECT_EQ(r[1], (200 + 7 - 5 - 40) * 3);
  EXPECT_EQ(r[3], 2);
  EXPECT_EQ(r[6], 3);
  // At angle zero, _point keeps the scaled screen position it sent.
  EXPECT_EQ(image->_point->x, r[0]);

  image->set_scale(2);  // the origin is scaled
  image->renderAtlas(0, point, camera);
  r = lastRecord();
  // With scale 2, x = (105 − 20 − 10) × 2 = 150, y = (207 − 10 − 40) × 3 = 471, and a = 2 × 2 = 4.
  EXPECT_EQ(r[0], (100 + 5 - 10 * 2 - 20 * 0.5) * 2);
  EXPECT_EQ(r[1], (200 + 7 - 5 * 2 - 40) * 3);
  EXPECT_EQ(r[3], 4);
}

TEST_F(ImageTest, FlippedAtAngleZeroDrawsLeftwardsFromTheRightEdge) {
  auto image = hardwareImage(32, 16);
  image->set_flipped(true);
  Point point, camera;
  image->renderAtlas(0, point, camera);
  auto r = lastRecord();
  // A flipped tile starts at its right edge, 32 × 2 = 64, and a negative a draws it leftwards; d
  // keeps its sign.
  EXPECT_EQ(r[0], 32 * 2);
  EXPECT_EQ(r[3], -2);
  EXPECT_EQ(r[6], 3);
}

TEST_F(ImageTest, AngleNinetyTurnsTheRightSideUp) {
  auto image = hardwareImage(32, 16);
  image->angle = 90;
  image->originX = 4;
  image->originY = 2;
  Point point(10, 20), camera;
  image->renderAtlas(0, point, camera);
  auto r = lastRecord();
  // At 90 degrees, a and d fall to rounding noise and the scale moves into b and c. Each takes the
  // other axis's full scale.
  EXPECT_NEAR(r[3], 0, 1e-12);
  EXPECT_EQ(r[4], -1 * 3);  // b = −sx × fullScaleY
  EXPECT_EQ(r[5], 1 * 2);   // c = sy × fullScaleX
  EXPECT_NEAR(r[6], 0, 1e-12);
  // The origin stays put: (px + ox, py + oy) scaled.
  double theta = 90 * M_PI / -180;
  // The angle is negated, so cos is about 0 and sin is −1: x ≈ (10 − 4 + 4 − 0 − 2) × 2 = 16.
  EXPECT_EQ(r[0], (10 - 4 + 4 - 4 * std::cos(theta) + 2 * std::sin(theta)) * 2);
  // At a nonzero angle, _point holds the unscaled point less the origin: 10 − 4 = 6.
  EXPECT_EQ(image->_point->x, 10 - 4);

  image->set_flipped(true);  // only negates sx′
  image->renderAtlas(0, point, camera);
  // Flipping turns b from −3 to 3.
  EXPECT_EQ(lastRecord()[4], 3);
}

TEST_F(ImageTest, TintAndAlphaTravelWithTheTileAndClamp) {
  auto image = hardwareImage(4, 4);
  // Alpha is clamped to 0..1, and the setter returns the stored value.
  EXPECT_EQ(image->set_alpha(1.5), 1);
  EXPECT_EQ(image->set_alpha(-2), 0);
  // Only the low 24 bits are kept: 0x7FFFFF00 becomes 0xFFFF00.
  EXPECT_EQ(image->set_color(0x7F12FF00 | 0x00FF8000), 0xFF8000 | 0x12FF00);
  image->set_color(0x1FF8000);
  EXPECT_EQ(image->get_color(), 0xFF8000);
  Point point, camera;
  image->renderAtlas(0, point, camera);  // drawn at alpha 0 too
  auto r = lastRecord();
  // Channels go into the record as fractions of 255, so 0xFF8000 gives 1, 0x80 / 255 and 0. Alpha
  // 0 is still written as a record.
  EXPECT_EQ(r[7], 1);
  EXPECT_EQ(r[8], 0x80 / 255.0);
  EXPECT_EQ(r[9], 0);
  EXPECT_EQ(r[10], 0);
  EXPECT_EQ(image->_buffer, nullptr);  // the hardware path never makes a bitmap
}

TEST_F(ImageTest, ClipOfZeroSizeTakesTheSourceSizeInTheCallersRectangle) {
  data = atlas::AtlasData::create(std::make_shared<BitmapData>(64, 64));
  auto region = data->createRegion(Rectangle(0, 0, 32, 16));
  auto clip = std::make_shared<Rectangle>(8, 8, 0, 0);
  // A zero-sized clip is filled in place with the region's 32 by 16, and the image holds the
  // caller's own rectangle object.
  auto image = Image::create(ImageType(region), clip);
  EXPECT_EQ(image->_sourceRect, clip);
  EXPECT_EQ(clip->width, 32);
  EXPECT_EQ(clip->height, 16);
  EXPECT_EQ(image->get_clipRect(), clip);
}

TEST_F(ImageTest, CenterOriginTruncatesAndCenterOOKeepsThePicturePut) {
  auto image = hardwareImage(7, 5);
  // Halves are truncated: 7 / 2 = 3 and 5 / 2 = 2.
  image->centerOrigin();
  EXPECT_EQ(image->originX, 3);
  EXPECT_EQ(image->originY, 2);
  image->originX = image->originY = 0;
  image->x = 10;
  // centerOO centers the origin and moves the position back by it, so x becomes 10 − 3 = 7 and y
  // becomes 0 − 2 = −2.
  image->centerOO();
  EXPECT_EQ(image->x, 7);
  EXPECT_EQ(image->y, -2);
  // A scaled width of 14 over a width of 7 sets scaleX to 2.
  image->set_scaledWidth(14);
  EXPECT_EQ(image->scaleX, 2);
  EXPECT_EQ(image->get_scaledWidth(), 14);
}

TEST_F(ImageTest, CreatorsRejectSizesBelowOne) {
  struct Size {
    int32_t width, height;
  } const refused[] = {{0, 10}, {10, 0}, {-4, 10}, {10, -1}, {-2147483647 - 1, 5}};
  for (const auto& size : refused)
    EXPECT_EQ(testing_support::errorText([&] { Image::createRect(size.width, size.height); }),
              "Illegal rect, sizes cannot be 0.")
        << size.width << " x " << size.height;
  EXPECT_EQ(testing_support::errorText([] { Image::createCircle(0); }),
            "Illegal circle, radius cannot be 0.");
  EXPECT_EQ(testing_support::errorText([] { Image::createRect(1, 1); }), "");
  // In hardware mode, a rectangle made with a color and alpha is not a blit image, yet it keeps
  // its width and alpha.
  auto rect = Image::createRect(3, 2, 0xFF0000, 0.5);
  EXPECT_FALSE(rect->blit);
  EXPECT_EQ(rect->get_width(), 3);
  EXPECT_EQ(rect->get_alpha(), 0.5);
}

class SoftwareImageTest : public ImageTest {
 protected:
  void SetUp() override {
    ImageTest::SetUp();
    CV::renderMode = RenderMode::BUFFER;
  }
};

TEST_F(SoftwareImageTest, BufferIsTintedAndCopiedAtThePoint) {
  auto source = std::make_shared<BitmapData>(2, 2, true, 0xFFFFFFFF);
  // A white 2 by 2 bitmap with its lower-right pixel black, so the tint can be seen on both.
  source->setPixel32(1, 1, 0xFF000000);
  auto image = Image::create(ImageType(ImageType::Type::Left(source)));
  EXPECT_TRUE(image->blit);
  image->set_color(0xFF0000);
  image->set_alpha(0.5);
  // Tint and alpha go into _buffer, turning white into 0x80FF0000, while the source bitmap stays
  // white.
  EXPECT_EQ(image->_buffer->getPixel32(0, 0), 0x80FF0000u);
  EXPECT_EQ(source->getPixel32(0, 0), 0xFFFFFFFFu);

  auto target = std::make_shared<BitmapData>(4, 4, true, 0);
  Point point(1, 1), camera;
  // render copies the buffer with its top-left at point. Source pixel (1, 1) lands on (2, 2) as
  // half-alpha black, and (0, 0) is untouched.
  image->render(target, point, camera);
  EXPECT_EQ(target->getPixel32(1, 1), 0x80FF0000u);
  EXPECT_EQ(target->getPixel32(2, 2), 0x80000000u);
  EXPECT_EQ(target->getPixel32(0, 0), 0u);
}

TEST_F(SoftwareImageTest, FlippingMirrorsOnceAndReturnsToTheSameSource) {
  auto source = std::make_shared<BitmapData>(2, 1, true, 0);
  source->setPixel32(0, 0, 0xFFFF0000);
  auto image = Image::create(ImageType(ImageType::Type::Left(source)));
  // Flipping mirrors the buffer, moving the red pixel from x 0 to x 1.
  image->set_flipped(true);
  EXPECT_EQ(image->_buffer->getPixel32(1, 0), 0xFFFF0000u);
  auto mirror = image->_source;
  auto second = Image::create(ImageType(ImageType::Type::Left(source)));
  second->set_flipped(true);
  // A second image of the same source bitmap gets the very same mirrored bitmap.
  EXPECT_EQ(second->_source, mirror);
  image->set_flipped(false);
  // Unflipping puts back the original source bitmap and its unmirrored pixels.
  EXPECT_EQ(image->_source, source);
  EXPECT_EQ(image->_buffer->getPixel32(0, 0), 0xFFFF0000u);
}

TEST_F(SoftwareImageTest, RotatedDrawGoesThroughTheMatrix) {
  auto source = std::make_shared<BitmapData>(2, 1, true, 0xFF00FF00);
  source->setPixel32(0, 0, 0xFFFF0000);  // red left, green right
  auto image = Image::create(ImageType(ImageType::Type::Left(source)));
  image->angle = 90;  // the right-hand side points up
  auto target = std::make_shared<BitmapData>(4, 4, true, 0);
  Point point(1, 3), camera;
  // With the point at (1, 3) and no origin, the left-hand red pixel ends at (1, 2) and the green
  // one above it at (1, 1). Nothing lands on the point itself or to its right.
  image->render(target, point, camera);
  EXPECT_EQ(target->getPixel32(1, 2), 0xFFFF0000u);
  EXPECT_EQ(target->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(target->getPixel32(2, 2), 0u);
  EXPECT_EQ(target->getPixel32(1, 3), 0u);
}

TEST_F(SoftwareImageTest, CircleAndPolygonCreatorsDrawIntoBitmaps) {
  // Radius 4 gives an 8-pixel-wide buffer, opaque green at its center and transparent in the
  // corner.
  auto circle = Image::createCircle(4, 0x00FF00);
  EXPECT_EQ(circle->get_width(), 8);
  EXPECT_EQ(circle->_buffer->getPixel32(4, 4), 0xFF00FF00u);
  EXPECT_EQ(circle->_buffer->getPixel32(0, 0) >> 24, 0u);

  auto points = std::make_shared<masks::Polygon::Points>(
      masks::Polygon::Points{Point(0, 0), Point(10, 0), Point(10, 6), Point(0, 6)});
  masks::Polygon polygon(points);
  // The polygon's bounds, 10 by 6, size the image, and its inside is filled with opaque red.
  auto image = Image::createPolygon(polygon, 0xFF0000);
  EXPECT_EQ(image->get_width(), 10);
  EXPECT_EQ(image->get_height(), 6);
  EXPECT_EQ(image->_buffer->getPixel32(5, 3), 0xFFFF0000u);

  // A polygon without points cannot exist, so the creator never meets one.
  EXPECT_THROW(masks::Polygon empty(nullptr), rt::Error);
}

}  // namespace
}  // namespace corvel::graphics
