/*
 * Tests the colour tween. A tween call publishes the start colour and alpha at once, and each
 * update advances the tween by CV::elapsed. Red, green, blue and alpha are interpolated per
 * channel with the ease, truncated toward zero and never clamped. SetUp and TearDown reset the
 * engine's statics so elapsed time does not carry between tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "corvel/CV.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "corvel/utils/Ease.hpp"

using corvel::CV;
using corvel::tweens::misc::ColorTween;

namespace {

class ColorTweenTest : public ::testing::Test {
 protected:
  void SetUp() override { CV::initStatics(); }
  void TearDown() override { CV::initStatics(); }

  // One step that brings the tween to `time` seconds.
  static void stepTo(ColorTween& t, double time) {
    // The step is measured from the tween's current time, so a single update lands exactly on the
    // requested time.
    CV::elapsed = time - t._time;
    t.update();
  }
};

TEST_F(ColorTweenTest, StartValuesAreReadableAtOnceAndChannelsTruncateHalfway) {
  ColorTween t;
  t.tween(1, 0xFF0000, 0x0000FF);
  EXPECT_EQ(t.color, 0xFF0000);
  EXPECT_EQ(t.red, 255);
  EXPECT_EQ(t.alpha, 1);
  stepTo(t, 0.5);
  // Red is 255 + (0 - 255) × 0.5 = 127.5, truncated to 127. Blue rises by the same amount, and the
  // packed colour is 0x7F007F.
  EXPECT_EQ(t.red, 127);
  EXPECT_EQ(t.green, 0);
  EXPECT_EQ(t.blue, 127);
  EXPECT_EQ(t.color, 0x7F007F);
}

TEST_F(ColorTweenTest, AlphaRunsFromItsStartToItsEnd) {
  ColorTween t;
  t.tween(1, 0x000000, 0x000000, 0.25, 0.75);
  EXPECT_EQ(t.alpha, 0.25);
  stepTo(t, 0.5);
  EXPECT_EQ(t.alpha, 0.5);
  stepTo(t, 1);
  EXPECT_EQ(t.alpha, 0.75);
}

TEST_F(ColorTweenTest, TruncationCanLeaveTheEndOneBelowTheTarget) {
  ColorTween t;
  t.tween(1, 0xFFFFFF, 0x010101);
  stepTo(t, 1);
  EXPECT_EQ(t._t, 1);
  EXPECT_EQ(t.red, 0);
  EXPECT_EQ(t.green, 0);
  EXPECT_EQ(t.blue, 0);
  EXPECT_EQ(t.color, 0);
}

TEST_F(ColorTweenTest, OvershootingEaseIsNotClampedAndANegativeChannelFillsTheHighBits) {
  ColorTween t;
  t.tween(1, 0x000000, 0x0000FF, 0, 1, corvel::utils::Ease::backIn);
  stepTo(t, 0.5);
  double eased = corvel::utils::Ease::backIn(0.5);
  EXPECT_EQ(t.alpha, eased);
  // backIn(0.5) is negative, so blue is 255 × eased.
  EXPECT_EQ(t.blue, -22);  // -22.36 truncated toward zero
  // Packed into color, the negative blue sets every bit above its byte, so the whole colour reads
  // -22 too.
  EXPECT_EQ(t.color, -22);

  t.tween(1, 0x000000, 0x000000, 0, 1, corvel::utils::Ease::backOut);
  stepTo(t, 0.5);
  // backOut passes 1 at the midpoint, and alpha follows the eased value without a clamp.
  EXPECT_GT(t.alpha, 1);
}

TEST_F(ColorTweenTest, BitsAboveTheColourAreIgnored) {
  ColorTween t;
  // Only the low 24 bits count. Both ends have red 0 and green 0xFF, so those ranges are 0 and the
  // top bytes vanish from color.
  t.tween(1, static_cast<int32_t>(0xAB00FF00), static_cast<int32_t>(0xCD00FF00));
  EXPECT_EQ(t.color, 0x00FF00);
  EXPECT_EQ(t._rangeG, 0);
  EXPECT_EQ(t._rangeR, 0);
}

TEST_F(ColorTweenTest, UpdateListenersSeeThePreviousColour) {
  ColorTween t;
  std::vector<int32_t> seen;
  t.addEventListener("update", [&](plinth::events::Event&) { seen.push_back(t.color); });
  t.tween(1, 0x000000, 0xFEFEFE);
  stepTo(t, 0.5);
  stepTo(t, 1);
  // Listeners run before the new colour is stored. At 0.5 they see the start colour, and at 1 they
  // see the halfway 0xFE / 2 = 0x7F per channel.
  EXPECT_EQ(seen, (std::vector<int32_t>{0x000000, 0x7F7F7F}));
  EXPECT_EQ(t.color, 0xFEFEFE);
  // The reflective field lookup gives the same final colour as the member.
  EXPECT_EQ(rt::getField(t, "color"), rt::Value(0xFEFEFE));
}

}  // namespace
