/*
 * Checks the run's countdown bar and platform waves on the bare run fixture. When the bar runs
 * out, every platform starts spawning and the runner gains a double jump, while a stopped bar
 * empties without a wave. Time passes only through the fixture's scripted frames, so nothing the
 * bar or a wave starts moves on until frame or seconds is called.
 */
#include <gtest/gtest.h>

#include "RunFixture.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "game/Main.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/Player.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Game.hpp"

namespace game::testing {
namespace {

using RunTest = RunFixture;

// Counts platforms whose spawning flag is set; a wave set off by the bar shows as all
// Main::maxPlatforms of them.
int spawning(RunScene& scene) {
  int n = 0;
  for (const auto& p : scene.plateformes) n += p->spawning ? 1 : 0;
  return n;
}

TEST_F(RunTest, BarRunOutSendsAWaveRefillsAndGrantsADoubleJump) {
  auto& bar = *scene_->timebar;
  auto& player = *scene_->player;
  player.doubleJump = 2;
  bar.initCount();
  EXPECT_DOUBLE_EQ(bar.coef, 1);
  // Ends the bar directly instead of waiting, so the wave and the extra jump must already show
  // with no frame stepped.
  bar.decompteEnd();
  EXPECT_EQ(spawning(*scene_), Main::maxPlatforms);
  EXPECT_EQ(player.doubleJump, 3);
  EXPECT_TRUE(bar.fillMe->active);
}

TEST_F(RunTest, WaveShowsTwelveToFortyFourAndKeepsTheCurrentPlatform) {
  auto& player = *scene_->player;
  player.myPlatform = scene_->plateformes[44];
  scene_->game->spawnPlatforms();
  // Lets the wave run its course before counting visible platforms; index 44, the runner's
  // platform, must not be respawning.
  seconds(3.1);
  int visible = 0;
  for (const auto& p : scene_->plateformes) visible += p->alpha > 0 ? 1 : 0;
  EXPECT_GE(visible, 12);
  EXPECT_LE(visible, 44);
  EXPECT_FALSE(scene_->plateformes[44]->spawning);
}

TEST_F(RunTest, DoubleJumpsNeverExceedSix) {
  auto& player = *scene_->player;
  for (int i = 0; i < 10; ++i) scene_->game->updateDbJump(1);
  EXPECT_EQ(player.doubleJump, 6);
}

TEST_F(RunTest, StoppedBarEmptiesWithoutAWave) {
  auto& bar = *scene_->timebar;
  bar.initCount();
  bar.stopCount();
  EXPECT_TRUE(bar.stopFill);
  bar.reset(1.0);
  seconds(1.1);
  EXPECT_DOUBLE_EQ(bar.coef, 0);
  EXPECT_EQ(spawning(*scene_), 0);
}

TEST_F(RunTest, CountdownRunsOutBetweenSixAndSixteenSeconds) {
  auto& bar = *scene_->timebar;
  auto& player = *scene_->player;
  bar.initCount();
  // Frames of 17 ms: the wave's double jump marks the end of the countdown.
  int frames = 0;
  // The 1000-frame cap, about 17 s, makes a bar that never runs out fail the test instead of
  // hanging it.
  while (player.doubleJump == 1 && frames < 1000) {
    frame(17);
    ++frames;
  }
  EXPECT_EQ(player.doubleJump, 2);
  EXPECT_EQ(spawning(*scene_), Main::maxPlatforms);
  EXPECT_GE(frames * 0.017, 6.0);
  // The upper bound allows one extra 17 ms frame past 16 s.
  EXPECT_LT(frames * 0.017, 16.0 + 0.017);
}

}  // namespace
}  // namespace game::testing
