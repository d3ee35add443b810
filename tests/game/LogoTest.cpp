/*
 * Checks the title and intro logos: their layout after a resize at one scale, and the title's fade
 * in and out.
 */
#include "ScreenFixture.hpp"
#include "engine/KImage.hpp"
#include "engine/Zone.hpp"
#include "game/entities/LogoIntro.hpp"
#include "game/entities/LogoTitre.hpp"

namespace game::testing {
namespace {

using LogoTest = ScreenFixture;

// Resized at scale 2 but read at 1, the title shows scale-1 values: centred on the 1200 × 700
// stage at 600, 350, with an 800 × 160 zone offset by half its size up and left.
TEST_F(LogoTest, TitleLayoutFollowsTheScale) {
  startScene();
  auto logo = std::make_shared<entities::LogoTitre>(scene.get());
  Main::scale = 2.0;
  logo->resize();
  Main::scale = 1.0;
  EXPECT_DOUBLE_EQ(logo->titre1->get_scale(), 1.0);
  EXPECT_DOUBLE_EQ(logo->titre1->y, -72);
  EXPECT_DOUBLE_EQ(logo->titre2->y, 40);
  EXPECT_DOUBLE_EQ(logo->get_x(), 600);
  EXPECT_DOUBLE_EQ(logo->get_y(), 350);
  const auto& zone = logo->zones.front();
  EXPECT_DOUBLE_EQ(zone->L, 800);
  EXPECT_DOUBLE_EQ(zone->H, 160);
  EXPECT_DOUBLE_EQ(zone->relX, -400);
  EXPECT_DOUBLE_EQ(zone->relY, -80);
}

// Unlike the title, the intro logo keeps scale 2 and its zone size after the scale goes back to 1.
TEST_F(LogoTest, IntroZoneKeepsTheScaleOfItsConstruction) {
  startScene();
  auto logo = std::make_shared<entities::LogoIntro>(scene.get());
  Main::scale = 2.0;
  logo->resize();
  Main::scale = 1.0;
  EXPECT_DOUBLE_EQ(logo->titre1->get_scale(), 2.0);
  EXPECT_DOUBLE_EQ(logo->titre1->y, -25);
  EXPECT_DOUBLE_EQ(logo->titre2->y, 45);
  EXPECT_DOUBLE_EQ(logo->zones.front()->L, 300);
  EXPECT_DOUBLE_EQ(logo->zones.front()->H, 100);
}

// A second start while fully shown does not restart the fade from 0.
TEST_F(LogoTest, TitleStartWhileVisibleStaysVisible) {
  startScene();
  auto logo = std::make_shared<entities::LogoTitre>(scene.get());
  scene->add(logo);
  logo->start();
  run(1.5);
  EXPECT_NEAR(logo->alpha_, 1.0, 1e-9);
  logo->start();
  run(0.5);
  EXPECT_NEAR(logo->alpha_, 1.0, 1e-9);
  logo->finish();
  run(1.1);
  EXPECT_NEAR(logo->alpha_, 0.0, 1e-9);
}

}  // namespace
}  // namespace game::testing
