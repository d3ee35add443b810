/*
 * Drives the runner entity of a RunFixture scene one update at a time and checks how it behaves:
 * how it enters the scene, how steering is capped and slowed by friction, how gravity is capped,
 * how jumps and double jumps work, how it is pushed out of and lands on a platform, and when the
 * camera starts a glide. Each test places a runner with runnerAt and, where needed, a resting
 * platform with restingPlatform. It then calls the runner's methods and reads its fields directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RunFixture.hpp"
#include "corvel/graphics/Spritemap.hpp"
#include "engine/KTimer.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/Player.hpp"

namespace game::testing {
namespace {

using PlayerTest = RunFixture;

TEST_F(PlayerTest, EnteringTheSceneResetsTheRunnerAboveTheView) {
  auto& p = *scene_->player;
  // The count is set above the value that entering restores, so the test can see it put back to 1.
  p.doubleJump = 4;
  scene_->add(scene_->player);
  frame();
  EXPECT_TRUE(p.onstage);
  EXPECT_FALSE(p.isActive);
  EXPECT_EQ(p.doubleJump, 1);
  EXPECT_EQ(p.myPlatform, nullptr);
  EXPECT_LT(p.get_y(), -1900);
  ASSERT_TRUE(managers::Playground::playerDiag);
  // This is the diagonal of a 50 by 110 box: sqrt(2500 + 12100), about 120.4.
  EXPECT_DOUBLE_EQ(*managers::Playground::playerDiag, std::sqrt(50.0 * 50 + 110 * 110));
}

TEST_F(PlayerTest, SteeringAcceleratesToTheLimitAndFrictionSlowsDown) {
  auto& p = runnerAt(600, -1000);
  for (int i = 0; i < 10; ++i) {
    p.goRight();
    p.update();
  }
  // Ten frames of steering right have reached the horizontal cap of 7.
  EXPECT_DOUBLE_EQ(p.vit.x, 7);
  EXPECT_FALSE(p.sprite->get_flipped());
  p.update();
  // A frame without steering applies friction once: 7 × 0.8 = 5.6.
  EXPECT_DOUBLE_EQ(p.vit.x, 7 * 0.8);
  p.goLeft();
  EXPECT_TRUE(p.sprite->get_flipped());
}

TEST_F(PlayerTest, GravityAddsUpToTheVerticalLimit) {
  auto& p = runnerAt(600, -3000);
  p.update();
  // One frame of gravity adds 0.55, and forty more would pass 14, so the fall speed is held at
  // that cap.
  EXPECT_DOUBLE_EQ(p.vit.y, 0.55);
  for (int i = 0; i < 40; ++i) p.update();
  EXPECT_DOUBLE_EQ(p.vit.y, 14);
}

TEST_F(PlayerTest, JumpTable) {
  struct Case {
    bool landed;
    int doubleJumps;
    double vy;
    int jumpsLeft;
  };
  // Airborne with no double jump left keeps the preset fall speed of 3. A jump from the ground
  // leaves the double-jump count alone, and an airborne jump spends one.
  for (const Case c :
       {Case{true, 0, -14, 0}, Case{false, 1, -14, 0}, Case{false, 0, 3, 0}, Case{true, 2, -14, 2}}) {
    auto& p = runnerAt(600, -1000);
    p.isLanded = c.landed;
    p.doubleJump = c.doubleJumps;
    p.vit.y = 3;
    p.jump();
    EXPECT_DOUBLE_EQ(p.vit.y, c.vy) << c.landed << c.doubleJumps;
    EXPECT_EQ(p.doubleJump, c.jumpsLeft) << c.landed << c.doubleJumps;
    EXPECT_FALSE(p.isLanded);
    // The runner is taken out of the scene before the next case places it again.
    scene_->remove(scene_->player);
    frame();
  }
}

TEST_F(PlayerTest, InactiveRunnerNeitherSteersNorJumps) {
  auto& p = runnerAt(600, -1000);
  p.deactivate();
  p.isLanded = true;
  p.goRight();
  p.jump();
  EXPECT_EQ(p.vit.x, 0);
  EXPECT_EQ(p.vit.y, 0);
}

TEST_F(PlayerTest, IsPushedUpOutOfARotatedPlatformAndLands) {
  auto& platform = restingPlatform(3, 600, 400, 400, 40, 10);
  // Feet 6 pixels into the platform's top at its centre.
  auto& p = runnerAt(600, 400 - 20 - 55 + 6);
  p.sprite->play("fall");
  p.update();
  EXPECT_TRUE(p.isLanded);
  EXPECT_EQ(p.myPlatform.get(), &platform);
  EXPECT_EQ(p.sprite->get_currentAnim(), "land");
  // How far it is pushed is measured by RunnerContactTest, on turned platforms.
  EXPECT_LT(p.get_y(), 400 - 20 - 55 + 6);
}

TEST_F(PlayerTest, PlatformTimerStartsOnlyForANewPlatform) {
  restingPlatform(3, 600, 400, 400, 40, 0);
  // The feet start 2 pixels into the top, so the first update lands the runner and starts the
  // timer.
  auto& p = runnerAt(600, 400 - 20 - 55 + 2);
  p.update();
  auto timer = p.myPlatformTimeout;
  ASSERT_TRUE(timer);
  p.vit.set(0, 0);
  p.update();
  // Staying on the same platform keeps the same timer handle instead of starting a new one.
  EXPECT_EQ(p.myPlatformTimeout, timer);
}

TEST_F(PlayerTest, HiddenOrMovingPlatformsAreNotSolid) {
  // The trailing 0.0 leaves this platform at rest but hidden; the later freeSpawn with 1.0 as its
  // first argument sets it moving.
  auto& platform = restingPlatform(3, 600, 400, 400, 40, 0, 0.0);
  auto& p = runnerAt(600, 400 - 20 - 55 + 2);
  p.update();
  EXPECT_FALSE(p.isLanded);
  platform.freeSpawn(1.0, 600, 400, 400, 40, 0, 1.0);
  p.update();
  EXPECT_FALSE(p.isLanded);
}

TEST_F(PlayerTest, CameraMovesHalfAScreenPastTheThresholds) {
  auto& p = runnerAt(800, -1000);
  p.updateCam();
  EXPECT_TRUE(scene_->camTweening);
  scene_->camTweening = false;
  // Screen x 700 lies between the thresholds, so no glide starts; moving to 120 crosses the left
  // one.
  auto& q = runnerAt(700, -1000);
  q.updateCam();
  EXPECT_FALSE(scene_->camTweening);
  q.moveTo(120, -1000);
  q.updateCam();
  EXPECT_TRUE(scene_->camTweening);
}

}  // namespace
}  // namespace game::testing
