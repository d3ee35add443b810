/*
 * Checks how colour changes tween on game entities over simulated time. It covers a colorise
 * started in the middle of another, a random pick from a negative colour, and the frame bands'
 * sizes on the menu and after start.
 */
#include <gtest/gtest.h>

#include "RunFixture.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "corvel/tweens/misc/ColorTween.hpp"
#include "engine/KImage.hpp"
#include "game/Main.hpp"
#include "game/entities/Bkg.hpp"
#include "game/entities/Cadre.hpp"
#include "game/prototypes/ColoredEntity.hpp"

namespace game::testing {
namespace {

using ColoredEntityTest = RunFixture;

// Interrupted 0.2 s into a tween towards white, the second colorise starts again from the colour
// settled after the first frame, not the colour reached mid-tween. 0.6 s later it lands exactly on
// green.
TEST_F(ColoredEntityTest, SecondColoriseRestartsFromTheSettledColourAndEndsExact) {
  auto bkg = std::make_shared<entities::Bkg>();
  scene_->add(bkg);
  frame();
  const int32_t settled = bkg->color;
  Main::bkgColor = 0xFFFFFF;
  bkg->colorise();
  seconds(0.2);
  Main::bkgColor = 0x00FF00;
  bkg->colorise();
  EXPECT_EQ(bkg->colorTween->color, settled);
  seconds(0.6);
  EXPECT_FALSE(bkg->changingColor);
  EXPECT_EQ(bkg->color, 0x00FF00);
  EXPECT_EQ(rt::cast<engine::KImage>(bkg->get_graphic())->get_color(), 0x00FF00);
}

TEST_F(ColoredEntityTest, NegativeColourPicksOneRandomColour) {
  auto bkg = std::make_shared<entities::Bkg>();
  scene_->add(bkg);
  bkg->nextColor = -1;
  // The qualified call runs ColoredEntity's colorise rather than any version Bkg defines.
  bkg->prototypes::ColoredEntity::colorise();
  const int32_t picked = bkg->nextColor;
  EXPECT_GE(picked, 0);
  seconds(0.6);
  EXPECT_EQ(bkg->color, picked);
}

TEST_F(ColoredEntityTest, FrameBandsOnTheMenuAndDuringARun) {
  auto cadre = std::make_shared<entities::Cadre>(scene_.get());
  scene_->add(cadre);
  frame();
  EXPECT_EQ(cadre->cadre2->get_height(), 25);
  EXPECT_EQ(cadre->cadre3->get_width(), 25);
  EXPECT_DOUBLE_EQ(cadre->cadre4->x, 1175);
  cadre->start();
  seconds(0.9);
  EXPECT_FALSE(cadre->tweening);
  EXPECT_EQ(cadre->cadre2->get_height(), 57);
  EXPECT_DOUBLE_EQ(cadre->cadre2->y, 643);
  scene_->layout = "game";
  cadre->resize();
  EXPECT_EQ(cadre->cadre2->get_height(), 57);
}

}  // namespace
}  // namespace game::testing
