// The runner against the platforms, in a run of the whole game: one frame
// from a known overlap, checked against the geometry of the two rectangles.
// The runner's collider is 50 × 110; gravity adds 0.55 px a frame to its
// speed, which is capped at 14 px a frame; sideways pushes of up to 8 px are
// ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ReplayFixture.hpp"
#include "engine/KScene.hpp"

namespace game::testing {
namespace {

constexpr double kHalfWidth = 25;
constexpr double kSlip = 8;
constexpr double kMaxFall = 14;

double radians(double degrees) { return degrees * M_PI / 180; }

using RunnerContactTest = ReplayFixture;

// The highest point of a turned platform's top under the runner's 50 px
// wide bottom, the runner centred on the platform: the top lies
// (H / 2) / cos θ above the centre and climbs tan |θ| per pixel.
double topUnderRunner(const entities::Platform& p) {
  const double theta = radians(std::abs(p.rot));
  return p.collider->get_y() - p.H / 2 / std::cos(theta) - kHalfWidth * std::tan(theta);
}

// A turn of +θ lifts the platform's right end: its top falls to the left.
TEST_F(RunnerContactTest, OverlapIsUndoneStraightUpByTheWholeSeparation) {
  arena();
  // (turn, overlap of the runner's lowest corner under the top, in px)
  const std::vector<std::pair<double, double>> rows = {{0, 4}, {30, 4}, {-30, 4}, {20, 9}};
  for (const auto& [turn, overlap] : rows) {
    SCOPED_TRACE(turn);
    auto& p = place(5, 600, 500, 400, 40, turn);
    settle();
    // No speed left after gravity: only the push moves the runner this frame.
    putRunner(600, topUnderRunner(p) + overlap, 0, -0.55);
    const double before = feet();
    game().step();
    // The separation is the overlap measured across the platform, overlap × cos θ,
    // and the runner climbs by its whole length, not by its vertical part.
    EXPECT_NEAR(feet(), before - overlap * std::cos(radians(turn)), 1e-9);
    EXPECT_DOUBLE_EQ(runnerX(), 600);
    EXPECT_TRUE(runner().isLanded);
    EXPECT_EQ(game().currentPlatform(), 5);
  }
}

// At rest the runner falls 14 px into the platform every frame and is pushed
// out by a separation of 14 px across the slope; its sideways part,
// 14 sin θ, moves it downhill once it is above the slip threshold.
TEST_F(RunnerContactTest, StandingOnASlopeSlipsOnlyPastTheThreshold) {
  arena();
  for (double turn : {0.0, 20.0, -20.0, 34.0, 36.0, -36.0, 40.0}) {
    SCOPED_TRACE(turn);
    auto& p = place(6, 600, 500, 400, 40, turn);
    settle();
    const double theta = radians(std::abs(turn));
    // Where the runner rests: after the 14 px fall it is pushed up by 14 px,
    // which leaves its corner 14 (1 - cos θ) / cos θ into the slope.
    const double rest = topUnderRunner(p) + kMaxFall * (1 - std::cos(theta)) / std::cos(theta);
    putRunner(600, rest, 0, kMaxFall);
    game().step();
    EXPECT_NEAR(feet(), rest, 1e-9);
    const double slip = std::max(0.0, kMaxFall * std::sin(theta) - kSlip);
    const double downhill = turn > 0 ? -1 : 1;
    EXPECT_NEAR(runnerX(), 600 + downhill * slip, 1e-9);
    EXPECT_TRUE(runner().isLanded);
    // Standing still, it stays there.
    if (slip == 0) {
      game().stepFrames(10);
      EXPECT_NEAR(feet(), rest, 1e-9);
      EXPECT_DOUBLE_EQ(runnerX(), 600);
    }
  }
}

// Against the side of a tall platform the push is sideways only: the runner
// is not lifted, does not land, and moves only by what exceeds 8 px.
TEST_F(RunnerContactTest, SidePushMovesTheRunnerOnlyBeyondTheSlipThreshold) {
  arena();
  auto& wall = place(7, 700, 400, 100, 400, 0);
  settle();
  for (double side : {-1.0, 1.0}) {
    for (double overlap : {6.0, 8.0, 10.0, 12.5}) {
      SCOPED_TRACE(::testing::Message() << "side " << side << " overlap " << overlap);
      // The runner's facing edge `overlap` px inside the wall's side.
      const double x = 700 + side * (50 + kHalfWidth - overlap);
      putRunner(x, 455);
      game().step();
      EXPECT_DOUBLE_EQ(runnerX(), x + side * std::max(0.0, overlap - kSlip));
      EXPECT_DOUBLE_EQ(feet(), 455.55);
      EXPECT_FALSE(runner().isLanded);
      EXPECT_EQ(runner().myPlatform.get(), &wall);
    }
  }
}

// Standing where two platforms meet, the runner is pushed up by the sum of the
// two separations, which lifts it above both; the platform met first in the
// scene's list becomes its platform.
TEST_F(RunnerContactTest, TwoPlatformsPushTogetherAndTheFirstInTheSceneBecomesCurrent) {
  arena();
  place(9, 500, 500, 200, 40, 0);
  settle();
  putRunner(600, 484, 0, -0.55);
  game().step();
  EXPECT_DOUBLE_EQ(feet(), 480);
  EXPECT_EQ(game().currentPlatform(), 9);

  place(3, 700, 500, 200, 40, 0);
  settle();
  putRunner(600, 484, 0, -0.55);
  game().step();
  EXPECT_DOUBLE_EQ(feet(), 476);
  EXPECT_TRUE(runner().isLanded);
  // Platforms enter the scene in their list's order: 3 comes before 9.
  EXPECT_EQ(game().currentPlatform(), 3);
  auto* solids = game().scene().getCollidersByType("solide");
  ASSERT_NE(solids, nullptr);
  auto at = [&](int i) {
    return std::find(solids->begin(), solids->end(), game().platform(i).collider) - solids->begin();
  };
  EXPECT_LT(at(3), at(9));
}

}  // namespace
}  // namespace game::testing
