#include "ScreenFixture.hpp"
#include "game/entities/NewHiscoreAlert.hpp"
#include "game/entities/Platform.hpp"
#include "game/layouts/Game.hpp"
#include "game/layouts/GameOver.hpp"
#include "game/layouts/Intro.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/ScoreHub.hpp"

namespace game::testing {
namespace {

class GameOverTest : public ScreenFixture {
 protected:
  // The store outlives a test, so distances are given above the best already stored.
  void endRun(int32_t aboveBest) {
    startScene();
    scene->intro->finish();
    run(0.1);
    best = static_cast<int32_t>(managers::ScoreHub::getLocal());
    scene->layout = "game";
    scene->game->distance = best + aboveBest;
    scene->gameover->start();
  }
  int32_t best = 0;
};

TEST_F(GameOverTest, NewBestIsStoredAtOnceAndTheMenuReturnsAfterFiveAndAHalfSeconds) {
  endRun(120);
  EXPECT_EQ(managers::ScoreHub::getLocal(), best + 120);
  auto alert = scene->gameover->alert;
  run(0.95);
  EXPECT_FALSE(inScene(alert));
  run(0.1);
  EXPECT_TRUE(inScene(alert));
  scene->ctrl->onAction();  // no key acts on this path
  run(4.4);                 // t = 5.45
  EXPECT_EQ(scene->layout, "game");
  run(0.1);
  EXPECT_EQ(scene->layout, "accueil");
  run(2.05);
  EXPECT_FALSE(inScene(alert));
}

TEST_F(GameOverTest, EqualDistanceIsNotANewBest) {
  endRun(0);
  EXPECT_EQ(managers::ScoreHub::getLocal(), best);
  run(1.05);
  EXPECT_TRUE(inScene(scene->gameover->alert));
  run(5.0);
  // Only the alert's own ending leads back to the menu on this path.
  EXPECT_EQ(scene->layout, "game");
}

TEST_F(GameOverTest, TheScreenAndThePlatformsAreFreedWithTheScene) {
  endRun(0);
  run(4.0);  // the alert has typed its message and scheduled its own ending
  std::weak_ptr<layouts::GameOver> gameover = scene->gameover;
  std::weak_ptr<entities::Platform> block = scene->plateformes.back();
  std::weak_ptr<managers::Playground> played = scene;
  scene.reset();
  engine_.reset();
  plinth::Lib::reset();           // the stage holds the engine, which holds the scene
  engine::KTimer::initStatics();  // pending actions hold the alert
  EXPECT_TRUE(played.expired());
  EXPECT_TRUE(gameover.expired());
  EXPECT_TRUE(block.expired());
}

// The alert types in capitals; with the game's own font they are wider than
// the mixed-case message, and the panel is centred on what it shows.
TEST_F(GameOverTest, NewBestAlertIsCentredOnTheCapitalsItShows) {
  corvel::CV::defaultFont = "font/uni0553-webfont.ttf";
  entities::NewHiscoreAlert alert(nullptr);
  alert.start(true);
  for (int i = 0; i < 100 && alert.text() != "NEW HIGHSCORE !!!"; ++i) alert.update();
  ASSERT_EQ(alert.text(), "NEW HIGHSCORE !!!");
  EXPECT_NEAR(alert.x, (1200 - alert.terminal->textWidth) / 2 - 25, 1.0);
}

TEST_F(GameOverTest, RevealedBlockIsTheLastPlatform) {
  endRun(40);
  run(1.05);
  EXPECT_TRUE(scene->plateformes.back()->staticPlatform);
}

}  // namespace
}  // namespace game::testing
