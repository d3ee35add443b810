/*
 * Checks a running game's platforms: the shared white rectangle they are drawn from, when one
 * bakes its own, and how spawning, blinking, death and colour changes affect the collider and the
 * picture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RunFixture.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"
#include "engine/KSatCollider.hpp"
#include "game/Main.hpp"
#include "game/entities/Platform.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Object.hpp"

namespace game::testing {
namespace {

using PlatformTest = RunFixture;

double imageAlpha(entities::Platform& p) { return rt::cast<engine::KImage>(p.get_graphic())->get_alpha(); }

engine::KImage& imageOf(entities::Platform& p) { return *rt::cast<engine::KImage>(p.get_graphic()); }

// The bitmap a platform's picture is drawn from.
const plinth::display::BitmapData& pictureOf(entities::Platform& p) {
  // Follows the image's region to its parent's tile sheet, so tests can compare bitmaps by
  // address.
  return *imageOf(p)._region->_parent->_tilesheet->bitmap();
}

// Reads the collider's on/off flag, the actif field of its data object, by reflection.
bool actif(entities::Platform& p) {
  return rt::getField(*rt::getField(*p.collider, "data").object(), "actif").toBool();
}

// Until spawned a platform is transparent, at or below the 700 px bottom, and not solid.
TEST_F(PlatformTest, NewPlatformRestsHiddenAndNotSolidBelowTheView) {
  auto& p = *scene_->plateformes[0];
  EXPECT_FALSE(p.spawning);
  EXPECT_EQ(p.alpha, 0);
  EXPECT_GE(p.get_y(), 700);
  EXPECT_FALSE(actif(p));
}

// All platforms share one 600 × 300 white bitmap; each image has its own centre origin, tint and
// scale, with scaleX = L / 600. Changing the first's tint and scale leaves the second alone.
TEST_F(PlatformTest, EveryPlatformDrawsOneWhiteRectangleWithItsOwnPlacementAndTint) {
  auto& first = *scene_->plateformes[0];
  const auto& picture = pictureOf(first);
  ASSERT_EQ(picture.width(), 600);
  ASSERT_EQ(picture.height(), 300);
  for (auto [x, y] : {std::pair{0, 0}, {599, 0}, {0, 299}, {599, 299}, {300, 150}})
    EXPECT_EQ(picture.getPixel32(x, y), 0xFFFFFFFFu) << x << "," << y;
  for (const auto& p : scene_->plateformes) {
    EXPECT_EQ(&pictureOf(*p), &picture);
    auto& image = imageOf(*p);
    EXPECT_EQ(image.get_width(), 600);
    EXPECT_EQ(image.get_height(), 300);
    EXPECT_DOUBLE_EQ(image.originX, 300);
    EXPECT_DOUBLE_EQ(image.originY, 150);
    EXPECT_FALSE(image.smooth);
  }
  auto& second = imageOf(*scene_->plateformes[1]);
  const int32_t secondColor = second.get_color();
  imageOf(first).set_color(secondColor ^ 0xFFFFFF);
  imageOf(first).scaleX = 0.5;
  EXPECT_EQ(second.get_color(), secondColor);
  EXPECT_DOUBLE_EQ(second.scaleX, scene_->plateformes[1]->L / 600);
}

// Complex mode, left on afterwards, or a size other than 600 × 300 makes drawRect bake a separate
// bitmap.
TEST_F(PlatformTest, ARectangleWithGatheredShapesOrOfAnotherSizeIsBakedOnItsOwn) {
  auto& p = *scene_->plateformes[0];
  const auto* shared = &pictureOf(*scene_->plateformes[1]);
  engine::KP5::complexMode();
  engine::KP5::rect(0, 0, 10, 10);
  p.drawRect(600, 300);
  EXPECT_NE(&pictureOf(p), shared);
  EXPECT_TRUE(engine::KP5::getComplex());

  p.drawRect(200, 100);
  EXPECT_NE(&pictureOf(p), shared);
  EXPECT_EQ(pictureOf(p).width(), 200);
  EXPECT_EQ(pictureOf(p).height(), 100);
}

// The collider is off during the 0.6 s move and on after it, with the requested 200 × 30 size.
TEST_F(PlatformTest, MoveSwitchesTheColliderOffUntilItEndsVisible) {
  auto& p = *scene_->plateformes[0];
  p.freeSpawn(0.6, 500, 400, 200, 30, 0, 1.0);
  EXPECT_TRUE(p.spawning);
  EXPECT_FALSE(actif(p));
  seconds(0.7);
  EXPECT_FALSE(p.spawning);
  EXPECT_TRUE(actif(p));
  EXPECT_DOUBLE_EQ(p.L, 200);
  EXPECT_DOUBLE_EQ(p.H, 30);
}

TEST_F(PlatformTest, FirstPlatformLengthIsNotScaled) {
  Main::scale = 1.2;
  auto& p = *scene_->plateformes[0];
  p.spawnFirst(150);
  seconds(1.6);
  EXPECT_GE(p.L, 300);
  EXPECT_LT(p.L, 600);
  EXPECT_DOUBLE_EQ(p.get_x(), 150);
}

// The image alpha alternates 0.5 then 1 each half second; isDead switches the collider off and
// leaves both alphas at 1.
TEST_F(PlatformTest, BlinkAlternatesEveryHalfSecondAndDeathSwitchesTheColliderOff) {
  auto& p = restingPlatform(0, 500, 400, 200, 30, 0);
  p.almostDead();
  seconds(0.5);
  EXPECT_DOUBLE_EQ(imageAlpha(p), 0.5);
  seconds(0.5);
  EXPECT_DOUBLE_EQ(imageAlpha(p), 1.0);
  p.isDead();
  EXPECT_DOUBLE_EQ(imageAlpha(p), 1.0);
  EXPECT_FALSE(actif(p));
  EXPECT_DOUBLE_EQ(p.alpha, 1.0);
}

// A second colorise 0.2 s into a change tweens from the colour before the first, not the mid-tween
// one.
TEST_F(PlatformTest, ColoriseDuringAChangeStartsFromTheSettledColour) {
  auto& p = *scene_->plateformes[0];
  const int32_t settled = p.color;
  p.colorise(0x000000);
  seconds(0.2);
  p.colorise(0xFF0000);
  EXPECT_EQ(p.colorTween->color, settled);
  seconds(0.6);
  EXPECT_FALSE(p.changingColor);
  EXPECT_EQ(p.color, 0xFF0000);
}

// With playerDiag 400 the clearance is 200 plus half the platform's diagonal; after each of eight
// respawns its centre lies beyond that from (600, 500).
TEST_F(PlatformTest, WaveMoveEndsClearOfTheRunner) {
  managers::Playground::playerDiag = 400.0;
  auto& p = *scene_->plateformes[1];
  for (int i = 0; i < 8; ++i) {
    p.respawn(600, 500, 1.0);
    seconds(3.1);
    const double clearance = 200 + std::hypot(p.L, p.H) / 2;
    EXPECT_GT(std::hypot(p.x_ - 600, p.y_ - 500), clearance);
  }
}

// With no place clear enough, respawn still returns with the platform moving.
TEST_F(PlatformTest, WaveMoveWithNoClearPlaceStillEnds) {
  managers::Playground::playerDiag = 1e12;
  auto& p = *scene_->plateformes[1];
  p.respawn(600, 500, 1.0);
  EXPECT_TRUE(p.spawning);
}

}  // namespace
}  // namespace game::testing
