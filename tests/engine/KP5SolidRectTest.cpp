// A rectangle that the drawing API bakes without rasterising it (an opaque
// fill of its whole bitmap) must hold exactly the pixels the rasteriser gives.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "corvel/CV.hpp"
#include "corvel/RenderMode.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Sprite.hpp"

namespace engine {
namespace {

using corvel::CV;
using plinth::display::BitmapData;

class KP5SolidRectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::initStatics();
    corvel::graphics::atlas::AtlasData::resetStatics();
    KP5::resetStatics();
    CV::sprite->graphics->clear();
  }
  void TearDown() override {
    KP5::resetStatics();
    corvel::graphics::atlas::AtlasData::resetStatics();
    CV::initStatics();
  }

  static const BitmapData& bitmapOf(const KImage& image) {
    if (image._region) return *image._region->_parent->_tilesheet->bitmap();
    return *image._source;
  }
};

struct RectCase {
  double w, h;
  int32_t fill;
  double fillAlpha;
  double stroke;
  double radius;
  bool gathered;  // drawn in complex mode over an earlier, outlined shape
};

// Rectangles that may skip the rasteriser (opaque, no outline, whole sizes)
// and near misses that must not.
const RectCase kCases[] = {
    {600, 300, 0xFFFFFF, 1, 0, 0, false}, {1, 1, 0x8D988A, 1, 0, 0, false},
    {37, 5, 0x103D20, 1, 0, 0, false},    {16, 9, -1, 1, 0, 0, false},
    {16, 9, 0x45E79D, 0.5, 0, 0, false},  {16, 9, 0x45E79D, 1, 2, 0, false},
    {16.5, 9, 0x45E79D, 1, 0, 0, false},  {16, 9.25, 0x45E79D, 1, 0, 0, false},
    {16, 9, 0x45E79D, 1, 0, 3, false},    {16, 9, 0x45E79D, 1, 0, 0, true},
};

TEST_F(KP5SolidRectTest, BakedPixelsAreTheRasterisedOnes) {
  for (auto mode : {corvel::RenderMode::HARDWARE, corvel::RenderMode::BUFFER}) {
    CV::renderMode = mode;
    for (const RectCase& c : kCases) {
      KP5::resetStatics();
      KP5::rectMode("corner");
      if (c.gathered) {
        // An outlined shape first: in complex mode its line style stays on
        // for the rectangle drawn over it.
        KP5::complexMode();
        KP5::strokeWeight(3);
        KP5::stroke(0x0000FF);
        KP5::fill(0xFF0000);
        auto under = KP5::ellipse(6, 6, 12);
      }
      if (c.stroke > 0)
        KP5::strokeWeight(c.stroke);
      else
        KP5::noStroke();
      KP5::fill(c.fill, c.fillAlpha);
      auto image = KP5::rect(0, 0, c.w, c.h, c.radius);
      const BitmapData& baked = bitmapOf(*image);
      // Sized as ever: the rectangle and its outline, rounded up.
      EXPECT_EQ(baked.width(), static_cast<int32_t>(std::ceil(c.w + 2 * c.stroke)));
      EXPECT_EQ(baked.height(), static_cast<int32_t>(std::ceil(c.h + 2 * c.stroke)));
      // The sprite still holds what was baked: rasterise it afresh.
      BitmapData reference(baked.width(), baked.height(), true, 0);
      reference.draw(*CV::sprite, nullptr, nullptr, nullptr, nullptr, false);
      EXPECT_EQ(baked.pixels(), reference.pixels())
          << c.w << "x" << c.h << " fill " << std::hex << c.fill << std::dec << " alpha " << c.fillAlpha
          << " stroke " << c.stroke << " radius " << c.radius << " gathered " << c.gathered;
      EXPECT_EQ(baked.getPixel32(baked.width() / 2, baked.height() / 2) >> 24,
                c.fillAlpha == 1 ? 0xFFu : 0x80u);
    }
  }
}

}  // namespace
}  // namespace engine
