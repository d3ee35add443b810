/*
 * Tests how KEngine places its natural area on the stage in each scale mode, derives em, takes its
 * natural size from the stage, cycles scale modes and orders its resize calls with the scene's.
 * Several cases need both a framework engine and a framework scene, and otherwise end in the
 * runtime's invalid cast. Engine state is static, so tests that start more than one engine tear
 * down, reset the statics and rerun SetUp in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Screen.hpp"
#include "rt/Object.hpp"
#include "support/ErrorText.hpp"

namespace {

using engine::KEngine;
using testing_support::errorText;

class KEngineTest : public engine::testing::EngineFixture {};

struct ScaleCase {
  const char* mode;
  int stageW, stageH;
  double scale;
  double x, y;
  int viewW, viewH;
  int em;
};

// Natural size 1200 × 700 throughout.
TEST_F(KEngineTest, ScaleModesPlaceTheNaturalArea) {
  // showall at 1300×700 uses scale min(1300/1200, 1) = 1 and centres the area: x = (1300 − 1200) /
  // 2 = 50. noborder takes the larger ratio, 1300/1200, so the height 758.3 overflows 700 and y is
  // −29. showallrounded keeps whole scales: 2500×1500 gives 2, x = (2500 − 2400) / 2 = 50, and
  // 1000×600 stays at 1 with x = −100.
  const std::vector<ScaleCase> cases = {
      {"noscale", 1200, 700, 1, 0, 0, 1200, 700, 10},
      {"noscale", 1300, 500, 1, 0, 0, 1300, 500, 7},
      {"showall", 2400, 1400, 2, 0, 0, 1200, 700, 10},
      {"showall", 1300, 700, 1, 50, 0, 1200, 700, 10},
      {"showall", 1201, 700, 1, 0.5, 0, 1200, 700, 10},
      {"noborder", 1300, 700, 1300.0 / 1200, 0, -29, 1200, 700, 10},
      {"showallrounded", 1000, 600, 1, -100, -50, 1200, 700, 10},
      {"showallrounded", 2500, 1500, 2, 50, 50, 1200, 700, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.stageW) + "x" + std::to_string(c.stageH));
    auto e = start(c.stageW, c.stageH, 1200, 700, c.mode);
    sceneNow();
    // The layout as onResize leaves it (the next render derives the view from the scale).
    e->doResize();
    EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleX, c.scale);
    EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleY, c.scale);
    EXPECT_DOUBLE_EQ(e->x, c.x);
    EXPECT_DOUBLE_EQ(e->y, c.y);
    EXPECT_EQ(corvel::CV::width, c.viewW);
    EXPECT_EQ(corvel::CV::height, c.viewH);
    EXPECT_EQ(e->em, c.em);
    // The engine and its statics are rebuilt for each case, and SetUp reinstalls the scripted
    // clock.
    TearDown();
    rt::ClassRegistry::resetStatics();
    SetUp();
  }
}

TEST_F(KEngineTest, EmCountsWholeTenthsOfTheSmallerRatio) {
  auto e = start(1200, 700, 1200, 700);
  sceneNow();
  // em is ten times the smaller of width/1200 and height/700, truncated: 1799×1050 gives 14.99, so
  // 14.
  const std::vector<std::pair<std::pair<int, int>, int>> cases = {
      {{1800, 1050}, 15}, {{600, 350}, 5}, {{1799, 1050}, 14}, {{1200, 700}, 10}};
  for (const auto& [size, em] : cases) {
    plinth::Lib::stage()->resizeTo(size.first, size.second);
    EXPECT_EQ(e->em, em) << size.first << "x" << size.second;
    EXPECT_EQ(corvel::CV::width, size.first);
  }
}

// A zero natural dimension takes the stage's value for that axis only, so 1000 by 0 on an 800×600
// stage gives 1000×600.
TEST_F(KEngineTest, NaturalSizeOfZeroComesFromTheStagePerAxis) {
  start(800, 600);
  EXPECT_EQ(KEngine::naturalWidth, 800);
  EXPECT_EQ(KEngine::naturalHeight, 600);
  EXPECT_DOUBLE_EQ(KEngine::naturalRatio, 800.0 / 600.0);
  TearDown();
  rt::ClassRegistry::resetStatics();
  SetUp();
  start(800, 600, 1000, 0);
  EXPECT_EQ(KEngine::naturalWidth, 1000);
  EXPECT_EQ(KEngine::naturalHeight, 600);
}

// updateScaleMode steps to the next mode and wraps from showallrounded to noscale; with the
// unlisted stretch it gives showall. setScaleMode applies at the next resize, where 2400×1400
// scales by 2.
TEST_F(KEngineTest, ScaleModesCycleInListOrder) {
  auto e = start(1200, 700, 1200, 700, "showallrounded");
  sceneNow();
  EXPECT_EQ(e->updateScaleMode(), "noscale");
  EXPECT_EQ(e->updateScaleMode(), "showall");
  KEngine::scaleMode = "stretch";
  EXPECT_EQ(e->updateScaleMode(), "showall");
  e->setScaleMode("showall");
  plinth::Lib::stage()->resizeTo(2400, 1400);
  EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleX, 2);
}

// Counts the scene's resize calls.
class CountingScene : public engine::KScene {
 public:
  void resize() override { ++resizes; }
  int resizes = 0;
};

// An engine whose init leaves the framework's init out, as the game's does.
class OwnInitEngine : public KEngine {
 public:
  using KEngine::KEngine;
  // An empty init skips the framework's init, so initiated stays false.
  void init() override {}
};

TEST_F(KEngineTest, InitRunsTheFirstResizeAndOpensResizeScene) {
  auto e = start(1200, 700, 1200, 700);
  EXPECT_TRUE(KEngine::initiated);
  auto scene = std::make_shared<CountingScene>();
  sceneNow(scene);
  // begin: doResize (whose onResize ends with resizeScene), then the scene's own resize.
  EXPECT_EQ(scene->resizes, 2);
  plinth::Lib::stage()->resizeTo(1000, 600);
  // A stage resize after init adds exactly one call through resizeScene.
  EXPECT_EQ(scene->resizes, 3);
}

// Without init only the scene's own resize on begin runs, and stage resizes never reach
// resizeScene. Once initiated is set, resizeScene needs a KScene, and a plain corvel Scene fails
// the cast.
TEST_F(KEngineTest, ResizeSceneWaitsForInitAndNeedsAFrameworkScene) {
  auto e = start<OwnInitEngine>(1200, 700, 1200, 700);
  EXPECT_FALSE(KEngine::initiated);
  auto scene = std::make_shared<CountingScene>();
  sceneNow(scene);
  EXPECT_EQ(scene->resizes, 1);
  plinth::Lib::stage()->resizeTo(1000, 600);
  EXPECT_EQ(scene->resizes, 1);

  KEngine::initiated = true;
  e->set_scene(std::make_shared<corvel::Scene>());
  frame(16);
  EXPECT_EQ(errorText([&] { e->resizeScene(); }), rt::kInvalidCast);
}

TEST_F(KEngineTest, TheEnginesOwnResizeRunsBeforeOnResize) {
  // The engine's resize records the window size; onResize ("noscale") then
  // overwrites the view size, so both orders leave different traces.
  start(1200, 700, 1200, 700);
  sceneNow();
  plinth::Lib::stage()->resizeTo(900, 500);
  EXPECT_EQ(corvel::CV::windowWidth, 900);
  EXPECT_EQ(corvel::CV::width, 900);
  EXPECT_DOUBLE_EQ(corvel::CV::screen->scaleX, 1);
}

// No framework scene is current yet, so the resize after init fails its cast.
TEST_F(KEngineTest, AResizeAfterInitBeforeAFrameworkSceneIsAnInvalidCast) {
  start(1200, 700, 1200, 700);
  EXPECT_EQ(errorText([&] { plinth::Lib::stage()->resizeTo(1000, 600); }), rt::kInvalidCast);
}

// A KScene begun under a plain corvel Engine fails its cast on the first frame.
TEST_F(KEngineTest, FrameworkSceneNeedsAFrameworkEngine) {
  plinth::Lib::createHeadless([] {}, 100, 100);
  auto plain = corvel::Engine::create<corvel::Engine>();
  plain->set_scene(std::make_shared<engine::KScene>());
  EXPECT_EQ(errorText([&] { frame(16); }), rt::kInvalidCast);
}

}  // namespace
