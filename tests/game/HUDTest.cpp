/*
 * Checks the HUD of a running game: castTime turns seconds into text, and update turns the
 * runner's position into the game's distance, which only grows.
 */
#include <gtest/gtest.h>

#include "RunFixture.hpp"
#include "engine/KText.hpp"
#include "game/Main.hpp"
#include "game/entities/HUD.hpp"
#include "game/entities/Player.hpp"
#include "game/layouts/Game.hpp"

namespace game::testing {
namespace {

using HUDTest = RunFixture;

// Below 60 s only seconds show; from 60 on, whole minutes and the rest, with no hours, so 3600
// gives 60 MIN.
TEST_F(HUDTest, CastTimeTable) {
  auto& hud = *scene_->game->hud;
  EXPECT_EQ(hud.castTime(0), "0 SEC");
  EXPECT_EQ(hud.castTime(59), "59 SEC");
  EXPECT_EQ(hud.castTime(60), "1 MIN 0 SEC");
  EXPECT_EQ(hud.castTime(65), "1 MIN 5 SEC");
  EXPECT_EQ(hud.castTime(135), "2 MIN 15 SEC");
  EXPECT_EQ(hud.castTime(3600), "60 MIN 0 SEC");
}

// At scale 1 the expected numbers fit x minus 150: 1350 gives 1200, 100 gives 0, and going back to
// 400 keeps 1200.
TEST_F(HUDTest, ScoreIsTheFurthestDistanceRightOfTheStart) {
  auto& hud = *scene_->game->hud;
  auto& game = *scene_->game;
  auto& player = *scene_->player;
  game.distance = 0;
  player.moveTo(100, 0);
  hud.update();
  EXPECT_EQ(game.distance, 0);
  player.moveTo(1350, 0);
  hud.update();
  EXPECT_EQ(game.distance, 1200);
  EXPECT_EQ(hud.distanceTxt->get_text(), "1200 PX");
  player.moveTo(400, 0);
  hud.update();
  EXPECT_EQ(game.distance, 1200);
}

// With scale 2 at resize, 700/2 − 150 = 200; later values of Main::scale, even 0, change nothing.
TEST_F(HUDTest, ScoreUsesTheScaleTheRunnerWasLaidOutWith) {
  auto& hud = *scene_->game->hud;
  auto& game = *scene_->game;
  auto& player = *scene_->player;
  Main::scale = 2;
  player.resize();
  player.moveTo(700, 0);
  Main::scale = 0.4;
  hud.update();
  EXPECT_EQ(game.distance, 200);
  Main::scale = 0;
  hud.update();
  EXPECT_EQ(game.distance, 200);
}

}  // namespace
}  // namespace game::testing
