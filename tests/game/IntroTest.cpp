/*
 * Checks the opening of the play scene: what the intro shows, how the action skips it, the logo's
 * fade timeline and the hand-over to the menu at 7.5 s.
 */
#include <algorithm>

#include "ScreenFixture.hpp"
#include "engine/KTimer.hpp"
#include "game/entities/Bkg.hpp"
#include "game/entities/Cadre.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/LogoIntro.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/layouts/Global.hpp"
#include "game/layouts/Intro.hpp"
#include "game/managers/InputHub.hpp"

namespace game::testing {
namespace {

using IntroTest = ScreenFixture;

// True only for a non-null action still in the engine timer's list; a cancelled action is gone
// from it.
bool pending(const engine::KTimer::Action& a) {
  const auto& list = *engine::KTimer::actionList;
  return a && std::find(list.begin(), list.end(), a) != list.end();
}

// The time bar and the first platform stay out of the scene until the intro ends.
TEST_F(IntroTest, StartShowsTheLogoAndTheAlwaysPresentLayer) {
  startScene();
  EXPECT_EQ(scene->layout, "intro");
  EXPECT_TRUE(inScene(scene->intro->logoIntro));
  EXPECT_TRUE(inScene(scene->global->bkg));
  EXPECT_TRUE(inScene(scene->global->cadre));
  EXPECT_TRUE(inScene(scene->global->hiscore));
  EXPECT_FALSE(inScene(scene->timebar));
  EXPECT_FALSE(inScene(scene->plateformes.front()));
}

// Skipping removes both of the logo's pending timeline actions, not just the logo, and adds the
// time bar and every platform.
TEST_F(IntroTest, ActionSkipsTheIntroAndCancelsTheLogoTimeline) {
  startScene();
  run(1.0);
  auto logo = scene->intro->logoIntro;
  auto w1 = logo->w1, w2 = logo->w2;
  ASSERT_TRUE(pending(w1));
  ASSERT_TRUE(pending(w2));
  scene->ctrl->onAction();
  frame();
  EXPECT_FALSE(pending(w1));
  EXPECT_FALSE(pending(w2));
  EXPECT_FALSE(inScene(logo));
  EXPECT_TRUE(inScene(scene->timebar));
  for (const auto& p : scene->plateformes) EXPECT_TRUE(inScene(p));
  EXPECT_EQ(scene->layout, "accueil");
  // The cancelled 7.5 s end never fires: a second opening of the menu would reset the layout.
  scene->layout = "probe";
  run(8.0);
  EXPECT_EQ(scene->layout, "probe");
}

// The logo is opaque by 1.25 s, fading by 6.25 s and gone at 7.25 s; the menu takes over between
// 7.25 and 7.55 s.
TEST_F(IntroTest, LogoFadesInThenOutAndTheMenuFollowsAtSevenAndAHalfSeconds) {
  startScene();
  auto logo = scene->intro->logoIntro;
  run(1.25);
  EXPECT_NEAR(logo->alpha_, 1.0, 0.03);
  run(5.0);  // t = 6.25
  EXPECT_LT(logo->alpha_, 1.0);
  run(1.0);  // t = 7.25
  EXPECT_NEAR(logo->alpha_, 0.0, 1e-9);
  EXPECT_EQ(scene->layout, "intro");
  run(0.3);
  EXPECT_EQ(scene->layout, "accueil");
  EXPECT_FALSE(inScene(logo));
}

// A second finish leaves the layout as set by hand, so the menu is opened once only.
TEST_F(IntroTest, FinishRunsOnce) {
  startScene();
  scene->intro->finish();
  scene->layout = "probe";
  scene->intro->finish();
  EXPECT_EQ(scene->layout, "probe");
}

}  // namespace
}  // namespace game::testing
