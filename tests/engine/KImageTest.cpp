/*
 * Checks how KImage sizes, places and clears pictures, built either over an atlas region in
 * hardware mode or over a software bitmap that has a drawing buffer. The target size w and h is
 * tied to scaleX and scaleY. resize and rescale keep the two in step, but writing a scale field
 * directly leaves w and h as they were. Buffer tests switch CV::renderMode to BUFFER before
 * building the picture. Those tests then check that clear, destroy and entity removal blank the
 * buffer while the source bitmap keeps its pixels.
 */
#include <gtest/gtest.h>

#include "corvel/CV.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "engine/KEntity.hpp"
#include "engine/KImage.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Object.hpp"

namespace engine {
namespace {

using corvel::CV;
using corvel::ImageType;
using plinth::display::BitmapData;
namespace atlas = corvel::graphics::atlas;

class KImageTest : public ::testing::Test {
 protected:
  // CV::renderMode is a shared static, so each test starts in hardware mode. Tests that need a
  // drawing buffer switch it themselves before creating the image.
  void SetUp() override { CV::renderMode = corvel::RenderMode::HARDWARE; }

  // Builds an atlas-backed image of a blank w×h bitmap at (0, 0). A target of 0 keeps the natural
  // size, as the first test shows. A positive target sets the scale to target over natural size.
  static std::shared_ptr<KImage> picture(int32_t w, int32_t h, double tw = 0, double th = 0) {
    auto data = atlas::AtlasData::create(std::make_shared<BitmapData>(w, h));
    return KImage::create(ImageType(atlas::Atlas::loadImageAsRegion(data)), 0, 0, tw, th);
  }
  // A software image over an opaque white bitmap: it has a drawing buffer.
  static std::shared_ptr<KImage> bufferedPicture(int32_t w, int32_t h) {
    auto bitmap = std::make_shared<BitmapData>(w, h, true, 0xFFFFFFFFu);
    return KImage::create(ImageType(ImageType::Type::Left(bitmap)));
  }
};

TEST_F(KImageTest, WithoutSizeShowsTheNaturalSize) {
  auto image = picture(40, 20);
  EXPECT_EQ(image->get_w(), 40);
  EXPECT_EQ(image->get_h(), 20);
  EXPECT_EQ(image->scaleX, 1);
  EXPECT_EQ(image->scaleY, 1);
  EXPECT_TRUE(image->clearBuffer);
  // The image is also recognised as a corvel Image through the runtime's class info, not through a
  // C++ cast.
  EXPECT_TRUE(corvel::graphics::Image::staticClassInfo().isInstance(image.get()));
}

TEST_F(KImageTest, ConstructorPlacesAndSizes) {
  auto data = atlas::AtlasData::create(std::make_shared<BitmapData>(40, 20));
  auto image = KImage::create(ImageType(atlas::Atlas::loadImageAsRegion(data)), 3, -4, 10, 40);
  EXPECT_EQ(image->x, 3);
  EXPECT_EQ(image->y, -4);
  EXPECT_EQ(image->w, 10);
  EXPECT_EQ(image->h, 40);
  // The scales are target over natural size: 10 / 40 = 0.25 and 40 / 20 = 2.
  EXPECT_DOUBLE_EQ(image->scaleX, 0.25);
  EXPECT_DOUBLE_EQ(image->scaleY, 2);
}

TEST_F(KImageTest, TargetSizeGivesTheScaleFactors) {
  struct Case {
    double w, h;
    double expectW, expectH, expectSX, expectSY;
  };
  // Each case is {target w, target h, expected w, h, scaleX, scaleY} on a 40×20 picture. A zero or
  // negative side falls back to the natural size with scale 1, so 0 x 5 gives 40 x 5 with scales 1
  // and 0.25. A positive side gives target over natural, so 10 x 30 gives 0.25 and 1.5.
  for (const Case& c : {Case{80, 0, 80, 20, 2, 1}, Case{0, 0, 40, 20, 1, 1}, Case{-5, -5, 40, 20, 1, 1},
                        Case{10, 30, 10, 30, 0.25, 1.5}, Case{0, 5, 40, 5, 1, 0.25}}) {
    // Each case starts from a 100×100 target, so the resize must replace both earlier factors.
    auto image = picture(40, 20, 100, 100);
    image->resize(c.w, c.h);
    EXPECT_DOUBLE_EQ(image->w, c.expectW) << c.w << " x " << c.h;
    EXPECT_DOUBLE_EQ(image->h, c.expectH) << c.w << " x " << c.h;
    EXPECT_DOUBLE_EQ(image->scaleX, c.expectSX) << c.w << " x " << c.h;
    EXPECT_DOUBLE_EQ(image->scaleY, c.expectSY) << c.w << " x " << c.h;
  }
  auto image = picture(40, 20, 100, 100);
  // With no arguments, resize returns to the natural width and to scale 1.
  image->resize();
  EXPECT_EQ(image->w, 40);
  EXPECT_EQ(image->scaleY, 1);
}

TEST_F(KImageTest, RescaleKeepsTheTargetInStepWithTheFactors) {
  auto image = picture(40, 20);
  image->resize(80, 0);
  // Here rescaleBy changes only the horizontal factor: 2 × 0.5 = 1, and later 0.5 × 2 = 1. scaleY
  // stays where it was, and the target follows both factors.
  image->rescaleBy(0.5);
  EXPECT_EQ(image->scaleX, 1);
  EXPECT_EQ(image->w, 40);
  EXPECT_EQ(image->scaleY, 1);
  EXPECT_EQ(image->h, 20);

  // rescale sets both factors outright, so the target becomes 40 × 0.5 = 20 by 20 × 0.5 = 10.
  image->rescale(0.5, 0.5);
  EXPECT_EQ(image->w, 20);
  EXPECT_EQ(image->h, 10);

  image->rescaleBy(2);
  EXPECT_EQ(image->scaleX, 1);
  EXPECT_EQ(image->scaleY, 0.5);
  EXPECT_EQ(image->w, 40);
  EXPECT_EQ(image->h, 10);

  // With no arguments, rescale returns both factors to 1 and the target to the natural 40 × 20.
  image->rescale();
  EXPECT_EQ(image->scaleX, 1);
  EXPECT_EQ(image->scaleY, 1);
  EXPECT_EQ(image->w, 40);
  EXPECT_EQ(image->h, 20);
}

TEST_F(KImageTest, DirectScaleWritesLeaveTheTargetAlone) {
  auto image = picture(40, 20);
  // Only the field changes. w keeps the 40 computed at creation and is not recomputed from the new
  // factor.
  image->scaleX = 3;
  EXPECT_EQ(image->w, 40);
}

TEST_F(KImageTest, MovesChangeOnlyTheOffset) {
  auto image = picture(40, 20);
  image->originX = 7;
  image->moveTo(10, 20);
  // x becomes 10 − 3 = 7 and y becomes 20 + 0.5 = 20.5. The originX of 7 set beforehand is not
  // touched by these moves.
  image->moveBy(-3, 0.5);
  // According to the checks below, moveOrigin(100, 100) leaves the origin, the offset and the
  // target as they were.
  image->moveOrigin(100, 100);
  EXPECT_EQ(image->x, 7);
  EXPECT_EQ(image->y, 20.5);
  EXPECT_EQ(image->originX, 7);
  EXPECT_EQ(image->originY, 0);
  EXPECT_EQ(image->w, 40);
}

TEST_F(KImageTest, ClearByNameBlanksTheDrawingBuffer) {
  // The buffered picture needs BUFFER mode when it is created, because the fixture set HARDWARE.
  CV::renderMode = corvel::RenderMode::BUFFER;
  auto image = bufferedPicture(4, 3);
  ASSERT_EQ(image->_buffer->getPixel32(1, 1), 0xFFFFFFFFu);
  // clear is reached through the runtime's by-name dispatch, so this also checks that the method
  // is registered under that name.
  rt::callMethod(*image, "clear");
  EXPECT_EQ(image->_buffer->getPixel32(1, 1), 0u);
  // The picture itself is untouched.
  EXPECT_EQ(image->_source->getPixel32(1, 1), 0xFFFFFFFFu);
}

TEST_F(KImageTest, DestroyClearsOnlyWhenAsked) {
  CV::renderMode = corvel::RenderMode::BUFFER;
  auto kept = bufferedPicture(4, 3);
  // clearBuffer starts out true (see the first test). Turning it off makes destroy keep the
  // buffer's white pixels.
  kept->clearBuffer = false;
  kept->destroy();
  EXPECT_EQ(kept->_buffer->getPixel32(0, 0), 0xFFFFFFFFu);

  auto cleared = bufferedPicture(4, 3);
  cleared->destroy();
  EXPECT_EQ(cleared->_buffer->getPixel32(0, 0), 0u);
}

TEST_F(KImageTest, DestroyWithoutBufferChangesNothing) {
  auto image = picture(40, 20);
  image->moveTo(1, 2);
  image->destroy();
  EXPECT_EQ(image->get_width(), 40);
  EXPECT_EQ(image->w, 40);
  EXPECT_EQ(image->x, 1);
  // The hardware-region picture has no buffer, so destroy leaves its size, target and position
  // unchanged.
  EXPECT_FALSE(image->_buffer);
}

TEST_F(KImageTest, EntityRemovalClearsItsImages) {
  CV::renderMode = corvel::RenderMode::BUFFER;
  auto entity = std::make_shared<KEntity>(0, 0);
  auto first = bufferedPicture(2, 2), second = bufferedPicture(2, 2);
  entity->addGraphic(first);
  entity->addGraphic(second);
  // Passing nullptr with true removes all of the entity's graphics. Each removed image's buffer
  // ends up blank because clearBuffer kept its default.
  entity->removeGraphic(nullptr, true);
  EXPECT_FALSE(entity->get_graphic());
  EXPECT_EQ(first->_buffer->getPixel32(0, 0), 0u);
  EXPECT_EQ(second->_buffer->getPixel32(0, 0), 0u);
}

}  // namespace
}  // namespace engine
