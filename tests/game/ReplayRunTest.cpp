// A run as a player sees it: its start, its waves, its end and the camera,
// replayed through the whole game.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ReplayFixture.hpp"
#include "corvel/CV.hpp"
#include "engine/KData.hpp"
#include "engine/KTimer.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/NewHiscoreAlert.hpp"
#include "game/layouts/GameOver.hpp"
#include "game/layouts/Global.hpp"

namespace game::testing {
namespace {

constexpr double kViewHeight = 700;

// The engine's generator: seed × 16807 modulo 2^31 − 1, as a fraction of the modulus.
double runTestNextRandom(int32_t seed) {
  return std::fmod(static_cast<double>(seed) * 16807.0, 2147483647.0) / 2147483647.0;
}

using RunStartTest = ReplayFixture;

TEST_F(RunStartTest, FirstPlatformComesUnderTheRunnerWhoLandsOnIt) {
  start();
  const int begun = startRun();
  auto& first = game().platform(0);
  auto& p = runner();
  // The runner enters the scene at the next frame, high above the view.
  game().step();
  EXPECT_DOUBLE_EQ(p.get_x(), 150);
  EXPECT_LT(p.get_y(), -1900);
  // The first platform's move takes at most half the longest move.
  game().stepTo(begun + Replay::frameAt(1.5) + 1);
  EXPECT_FALSE(first.spawning);
  EXPECT_DOUBLE_EQ(first.get_x(), 150);
  EXPECT_GE(first.get_y(), 333);
  EXPECT_LT(first.get_y(), kViewHeight * 2 / 3);
  EXPECT_GE(first.L, 300);
  EXPECT_LT(first.L, 600);
  EXPECT_GE(first.rot, -25);
  EXPECT_LT(first.rot, 25);
  EXPECT_EQ(first.alpha, 1);

  // Falling from 2000 px above the view at 14 px a frame, it lands at about 3 s.
  ASSERT_TRUE(game().stepUntil([&] { return p.isLanded; }, Replay::frameAt(3.5)));
  EXPECT_EQ(game().currentPlatform(), 0);
  game().stepFrames(30);
  EXPECT_DOUBLE_EQ(runnerX(), 150);
  // It stands on the platform's top: the top of a turned rectangle lies (H / 2) / cos θ
  // above its centre, and rises by tan |θ| per pixel towards one end.
  const double theta = std::abs(first.rot) * M_PI / 180;
  const double top = first.collider->get_y() - first.H / 2 / std::cos(theta) - 25 * std::tan(theta);
  EXPECT_GE(feet(), top);
  EXPECT_LT(feet(), top + 2);
  EXPECT_TRUE(p.isLanded);
}

TEST_F(RunStartTest, ControlAndTheCountdownBeginTwoSecondsIn) {
  start();
  const int begun = startRun();
  auto& bar = game().bar();
  // The menu emptied the bar; the run fills it in 2.0 s, linearly.
  game().stepTo(begun + Replay::frameAt(1.0));
  EXPECT_NEAR(bar.coef, 0.5, 0.01);
  game().stepTo(begun + Replay::frameAt(1.9));
  EXPECT_FALSE(runner().isActive);
  EXPECT_TRUE(bar.stopFill);
  game().stepTo(begun + Replay::frameAt(2.1));
  EXPECT_TRUE(runner().isActive);
  EXPECT_FALSE(bar.stopFill);
  // The countdown empties it linearly, in 6 to 16 s (frames of 16 and 17 ms
  // alternate: three of them make 50 ms).
  const double a = bar.coef;
  game().stepFrames(3);
  const double b = bar.coef;
  game().stepFrames(3);
  const double perStep = a - b;
  EXPECT_NEAR(b - bar.coef, perStep, 1e-9);
  EXPECT_GE(perStep, 0.05 / 16);
  EXPECT_LE(perStep, 0.05 / 6);
  // The run's clock counts whole seconds from then on.
  game().stepTo(begun + Replay::frameAt(2.9));
  EXPECT_EQ(game().run().elapsed, 0);
  game().stepTo(begun + Replay::frameAt(3.1));
  EXPECT_EQ(game().run().elapsed, 1);
  EXPECT_EQ(runner().doubleJump, 1);
}

using WaveTest = ReplayFixture;

// The runner stands on a long platform while three waves pass.
TEST_F(WaveTest, BarRunningOutMovesThePlatformsAndRefillsTheBar) {
  arena(false);
  auto& ground = place(40, 600, 500, 1000, 40, 0);
  settle();
  putRunner(600, 480);
  game().step();
  ASSERT_EQ(game().currentPlatform(), 40);
  // Its platform's dying rule is not under test here: the warning never starts.
  engine::KTimer::clear(runner().myPlatformTimeout);
  auto& bar = game().bar();
  for (int wave = 1; wave <= 3; ++wave) {
    int32_t seedBefore = 0;
    double wider = 0;
    ASSERT_TRUE(game().stepUntil(
        [&] {
          if (!game().platform(0).spawning) {
            seedBefore = corvel::CV::_seed;
            wider = Main::platformsWider;
            return false;
          }
          return true;
        },
        Replay::frameAt(17)))
        << "wave " << wave;
    // The wave came when the countdown ran out, and refills the bar from empty
    // (the refill may have taken one frame's step, 17 ms of at least 0.6 s).
    EXPECT_LT(bar.coef, 0.03);
    EXPECT_EQ(game().currentPlatform(), 40);
    EXPECT_FALSE(ground.spawning);
    EXPECT_EQ(runner().doubleJump, 1 + wave);
    // Its first draw from the engine's generator is how many platforms it shows.
    const int shown = 12 + static_cast<int>(33 * runTestNextRandom(seedBefore));
    for (int i = 0; i < 45; ++i) {
      if (i == 40) continue;
      EXPECT_TRUE(game().platform(i).spawning) << i;
    }

    // Refilled within 0.6 to 3.0 s; the next countdown starts at once.
    const int waveFrame = game().frame();
    double previous = bar.coef;
    ASSERT_TRUE(game().stepUntil(
        [&] {
          const bool falling = bar.coef < previous;
          if (!falling) previous = bar.coef;
          return falling;
        },
        Replay::frameAt(3.2)));
    EXPECT_GT(previous, 0.995);
    EXPECT_GE(game().frame() - waveFrame, Replay::frameAt(0.6));
    EXPECT_FALSE(bar.stopFill);

    // Once at rest: the first `shown` platforms visible and solid, the others hidden.
    game().stepTo(waveFrame + Replay::frameAt(3.1));
    const double cameraX = game().cameraX();
    for (int i = 0; i < 45; ++i) {
      if (i == 40) continue;
      auto& q = game().platform(i);
      ASSERT_FALSE(q.spawning) << i;
      EXPECT_EQ(q.alpha, i < shown ? 1.0 : 0.0) << "wave " << wave << " platform " << i;
      EXPECT_GE(q.get_x(), cameraX);
      EXPECT_LT(q.get_x(), cameraX + wider + 3 * 1200);
      EXPECT_GE(q.get_y(), 333);
      EXPECT_LT(q.get_y(), kViewHeight);
      EXPECT_GE(q.L, 10);
      EXPECT_LT(q.L, 600);
      EXPECT_GE(q.H, 10);
      EXPECT_LT(q.H, 300);
    }
    // The platform under the runner stayed where it was.
    EXPECT_DOUBLE_EQ(ground.get_x(), 600);
    EXPECT_DOUBLE_EQ(ground.get_y(), 500);
    EXPECT_EQ(ground.alpha, 1);
  }
}

using RunEndTest = ReplayFixture;

// The run ends once the runner's whole collider, 110 px high, is below the
// view: its centre more than 55 px (times the display scale) under the bottom.
TEST_F(RunEndTest, DeathLineIsHalfTheRunnersHeightBelowTheView) {
  struct Window {
    int width, height;
    double scale, line;
  };
  for (const Window& w : {Window{1200, 700, 1.0, 755}, Window{1800, 1050, 1.4, 1127}}) {
    SCOPED_TRACE(w.height);
    ReplayOptions options;
    options.width = w.width;
    options.height = w.height;
    arena(true, options);
    ASSERT_DOUBLE_EQ(Main::scale, w.scale);
    // One pixel above the line, on it, one pixel below; gravity cancelled, so
    // the runner ends the frame where it was put.
    for (double y : {w.line - 1, w.line, w.line + 1}) {
      ASSERT_TRUE(runner().onstage);
      putRunner(600, y + runner().H / 2, 0, -runner().gravite.y);
      game().step();
      EXPECT_EQ(runner().get_y(), y);
      EXPECT_EQ(!runner().onstage, y > w.line) << y;
    }
  }
}

TEST_F(RunEndTest, BarAndClockFreezeAtTheEndUntilTheMenuEmptiesTheBar) {
  arena(false);
  game().stepSeconds(1.5);
  auto& bar = game().bar();
  putRunner(150, 800, 0, 14);
  game().step();
  ASSERT_FALSE(runner().onstage);
  const double frozen = bar.coef;
  const int32_t seconds = game().run().elapsed;
  ASSERT_GT(frozen, 0);
  ASSERT_LT(frozen, 1);
  EXPECT_TRUE(bar.stopFill);
  // A run that scored 0 is not a new best: the alert ends the screen 5.0 s
  // after it has typed its text.
  EXPECT_EQ(game().run().distance, 0);
  const int died = game().frame();
  ASSERT_TRUE(game().stepUntil(
      [&] {
        if (game().scene().layout == "accueil") return true;
        EXPECT_EQ(bar.coef, frozen) << "frame " << game().frame() - died;
        return false;
      },
      Replay::frameAt(10)));
  EXPECT_EQ(game().run().elapsed, seconds);
  // The menu empties the bar in 1.0 s, linearly, and no wave follows.
  const int menu = game().frame();
  game().stepTo(menu + Replay::frameAt(0.5));
  EXPECT_NEAR(bar.coef, frozen / 2, 0.02);
  game().stepTo(menu + Replay::frameAt(1.1));
  EXPECT_EQ(bar.coef, 0);
  EXPECT_TRUE(bar.stopFill);
}

TEST_F(RunEndTest, ScoreIsStoredWhenItBeatsTheBest) {
  struct Row {
    const char* best;
    const char* storedAfter;
    const char* alert;
  };
  const std::vector<Row> rows = {
      {"799", "800", "NEW HIGHSCORE !!!"},
      {"800", "800", "YOUR SCORE\n800\n\nHIGH SCORE\n800"},
      {"801", "801", "YOUR SCORE\n800\n\nHIGH SCORE\n801"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.best);
    ReplayOptions options;
    options.store = {{"Brimvex-Highscore", row.best}, {"Brimvex-continues", "4"}};
    arena(true, options);
    EXPECT_EQ(engine::KData::getLocal("Brimvex-continues"), "5");
    // 800 px right of the start, then down through the empty view.
    putRunner(950, 600);
    ASSERT_TRUE(game().stepUntil([this] { return !runner().onstage; }, Replay::frameAt(2)));
    EXPECT_EQ(game().run().distance, 800);
    EXPECT_EQ(engine::KData::getLocal("Brimvex-Highscore"), row.storedAfter);
    auto& alert = *game().scene().gameover->alert;
    game().stepSeconds(3.5);
    EXPECT_EQ(alert.text(), row.alert);
    EXPECT_EQ(engine::KData::getLocal("Brimvex-continues"), "5");
  }
}

TEST_F(RunEndTest, NewBestShowsInTheHighScorePanelAndTheMenuReturns) {
  arena();
  putRunner(400, 600);
  ASSERT_TRUE(game().stepUntil([this] { return !runner().onstage; }, Replay::frameAt(2)));
  const int died = game().frame();
  EXPECT_EQ(engine::KData::getLocal("Brimvex-Highscore"), "250");
  auto& panel = *game().scene().global->hiscore;
  game().stepTo(died + Replay::frameAt(5.4));
  EXPECT_EQ(panel.text(), "HI-SCORE : 250");
  EXPECT_EQ(game().scene().layout, "game");
  game().stepTo(died + Replay::frameAt(5.6));
  EXPECT_EQ(game().scene().layout, "accueil");
}

// Frames of one glide and where it ended.
struct Glide {
  int frames;
  double to;
};

class CameraGlide : public ReplayFixture {
 protected:
  Glide nextGlide(int limit) {
    auto& scene = game().scene();
    if (!game().stepUntil([&] { return scene.camTweening; }, limit)) return {0, game().cameraX()};
    const int from = game().frame();
    game().stepUntil([&] { return !scene.camTweening; }, limit);
    return {game().frame() - from, game().cameraX()};
  }
};

TEST_F(CameraGlide, GlidesHalfAScreenPastEitherThreshold) {
  arena();
  place(2, 1500, 500, 3000, 40, 0);
  settle();
  putRunner(600, 480);
  game().keyDown(game().frame() + 1, SDLK_RIGHT);
  // Screen x 800 starts a glide of 600 px over 1 s; the next one waits for its end.
  Glide first = nextGlide(Replay::frameAt(2));
  EXPECT_EQ(first.to, 600);
  EXPECT_NEAR(first.frames, 60, 1);
  Glide second = nextGlide(Replay::frameAt(2));
  EXPECT_EQ(second.to, 1200);
  game().keyUp(game().frame() + 1, SDLK_RIGHT);
  game().keyDown(game().frame() + 1, SDLK_LEFT);
  // Back at screen x 120 it glides the other way.
  Glide back = nextGlide(Replay::frameAt(4));
  EXPECT_EQ(back.to, 600);
  EXPECT_NEAR(back.frames, 60, 1);
}

TEST_F(CameraGlide, MenuAfterARunGlidesTheCameraBackToZeroInThreeSeconds) {
  arena();
  place(2, 1500, 500, 3000, 40, 0);
  settle();
  putRunner(600, 480);
  game().keyDown(game().frame() + 1, SDLK_RIGHT);
  ASSERT_EQ(nextGlide(Replay::frameAt(2)).to, 600);
  game().keyUp(game().frame() + 1, SDLK_RIGHT);
  game().stepFrames(2);
  putRunner(900, 800, 0, 14);
  game().step();
  ASSERT_FALSE(runner().onstage);
  ASSERT_TRUE(game().stepUntil([this] { return game().scene().layout == "accueil"; }, Replay::frameAt(12)));
  const int menu = game().frame();
  // Eased in and out: half-way in time is half-way in distance.
  game().stepTo(menu + Replay::frameAt(1.5));
  EXPECT_NEAR(game().cameraX(), 300, 10);
  game().stepTo(menu + Replay::frameAt(3.1));
  EXPECT_EQ(game().cameraX(), 0);
  EXPECT_FALSE(game().scene().camTweening);
}

}  // namespace
}  // namespace game::testing
