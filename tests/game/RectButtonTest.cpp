/*
 * Builds RectButton prototypes in a started ScreenFixture scene and checks four things: how the
 * colour is read from Main, that the width stays as measured at construction, how the click zone
 * is reused and scaled by Main::density, and how getOut is timed against getIn. The last test adds
 * its button to the scene and advances time with run, so the button's tweens and timers play.
 */
#include "ScreenFixture.hpp"
#include "engine/KImage.hpp"
#include "engine/KText.hpp"
#include "engine/Zone.hpp"
#include "game/prototypes/RectButton.hpp"
#include "game/prototypes/Terminal.hpp"

namespace game::testing {
namespace {

using RectButtonTest = ScreenFixture;

TEST_F(RectButtonTest, ColourKeyNamesAFieldOfMain) {
  startScene();
  prototypes::RectButton start(scene.get(), "Start Game", std::string("scoreColor"));
  prototypes::RectButton plain(scene.get(), "?");
  prototypes::RectButton unknown(scene.get(), "x", std::string("noSuchColor"));
  EXPECT_EQ(start.getStaticColor(), Main::scoreColor);
  // With no colour key the button uses the player colour.
  EXPECT_EQ(plain.getStaticColor(), Main::playerColor);
  // A key that names no field gives colour 0.
  EXPECT_EQ(unknown.getStaticColor(), 0);
}

TEST_F(RectButtonTest, WidthIsFixedAtConstruction) {
  startScene();
  prototypes::RectButton b(scene.get(), "ab");
  double L = b.L;
  // The width is the label's measured text width plus 55.
  EXPECT_DOUBLE_EQ(L, b.terminal->terminal->textWidth + 55);
  b.updateText("a much longer label");
  EXPECT_DOUBLE_EQ(b.L, L);
  // updateText shows the label in capitals without changing L.
  EXPECT_EQ(b.terminal->terminal->get_text(), "A MUCH LONGER LABEL");
}

TEST_F(RectButtonTest, ZoneIsReusedAndFollowsTheDensity) {
  startScene();
  prototypes::RectButton b(scene.get(), "ab");
  auto zone = b.cliquable(false);
  EXPECT_DOUBLE_EQ(zone->H, 44);
  EXPECT_EQ(b.cliquable(false), zone);
  EXPECT_EQ(b.zones.size(), 1u);
  Main::density = 1.4;
  b.resize();
  // Density is put back right after resize; the zone keeps its scaled size: 44 × 1.4 = 61.6.
  Main::density = 1.0;
  EXPECT_NEAR(zone->H, 61.6, 1e-9);
  EXPECT_NEAR(zone->L, b.L * 1.4, 1e-9);
  EXPECT_DOUBLE_EQ(b.rect->get_scale(), 1.4);
}

TEST_F(RectButtonTest, GetOutRunsItsFunctionAfterSixTenthsEvenAfterGetIn) {
  startScene();
  auto b = std::make_shared<prototypes::RectButton>(scene.get(), "ab");
  scene->add(b);
  int done = 0;
  b->getOut([&] { ++done; });
  b->getIn();
  run(0.55);
  EXPECT_EQ(done, 0);
  run(0.1);
  // At 0.65 s the 0.6 s delay has passed, and the function has run exactly once.
  EXPECT_EQ(done, 1);
  run(0.3);  // t = 0.95: the 0.8 s entry is over
  EXPECT_NEAR(b->L_, b->L, 1e-9);
  EXPECT_FALSE(b->spaceTweening);
  run(0.5);  // the label, typed from 0.5 s at four frames a letter, is whole: the erasing stopped at getIn
  EXPECT_EQ(b->terminal->terminal->get_text(), "AB");
}

}  // namespace
}  // namespace game::testing
