#include "corvel/Screen.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "corvel/CV.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/StdRandom.hpp"

using corvel::CV;
using corvel::RenderMode;
using corvel::Screen;

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::initStatics();
    CV::renderMode = RenderMode::HARDWARE;
    screen = std::make_shared<Screen>();
    CV::screen = screen;
  }
  void TearDown() override { CV::initStatics(); }
  std::shared_ptr<Screen> screen;
};

TEST_F(ScreenTest, SettingTheStoredValueDoesNothing) {
  screen->_sprite->x = 99;  // would be overwritten by a transform update
  EXPECT_EQ(screen->set_x(0), 0);
  EXPECT_EQ(screen->set_originY(0), 0);
  EXPECT_EQ(screen->set_scale(1), 1);
  EXPECT_EQ(screen->_sprite->x, 99);
  EXPECT_FALSE(screen->needsResize);
  screen->set_x(5);
  EXPECT_EQ(screen->_sprite->x, 5);
}

TEST_F(ScreenTest, FullScaleIsTheProductAndAsksForAResize) {
  screen->set_scale(2);
  screen->set_scaleX(1.5);
  EXPECT_EQ(screen->fullScaleX, 3);
  EXPECT_EQ(screen->fullScaleY, 2);
  EXPECT_TRUE(screen->needsResize);
}

TEST_F(ScreenTest, AngleReadsBackInDegrees) {
  EXPECT_EQ(screen->set_angle(90), 90);
  EXPECT_NEAR(screen->get_angle(), 90, 1e-12);
  EXPECT_NEAR(screen->_angle, -std::acos(-1) / 2, 1e-15);
}

TEST_F(ScreenTest, SpriteCarriesTheScreenMatrix) {
  screen->set_scale(2);
  screen->set_originX(10);
  screen->set_originY(5);
  screen->set_x(3);
  screen->set_angle(30);
  plinth::geom::Matrix expected = *screen->_matrix;
  plinth::geom::Matrix actual = screen->_sprite->localMatrix();
  for (auto [e, a] : {std::pair{expected.a, actual.a}, {expected.b, actual.b}, {expected.c, actual.c},
                      {expected.d, actual.d}, {expected.tx, actual.tx}, {expected.ty, actual.ty}})
    EXPECT_NEAR(e, a, 1e-9);
  // The pivot stays where it is on screen, offset by x and y.
  EXPECT_NEAR(expected.transformX(10, 5), 3 + 10 * 2, 1e-9);
  EXPECT_NEAR(expected.transformY(10, 5), 5 * 2, 1e-9);
}

TEST_F(ScreenTest, ShakeRestoresThePlaceExactly) {
  rt::StdRandom::seed(1234);
  screen->set_x(10);
  screen->set_y(-3);
  CV::elapsed = 0.0333;
  screen->shake(4, 0.5);
  for (int i = 0; i < 16; ++i) {
    screen->update();
    EXPECT_GE(screen->x, 6);
    EXPECT_LE(screen->x, 14);
    EXPECT_GE(screen->y, -7);
    EXPECT_LE(screen->y, 1);
    EXPECT_EQ(screen->x - screen->_shakeX, 10);
  }
  EXPECT_EQ(screen->_shakeTime, 0);
  screen->update();
  EXPECT_EQ(screen->x, 10);
  EXPECT_EQ(screen->y, -3);
  EXPECT_EQ(screen->_shakeX, 0);
}

TEST_F(ScreenTest, ShakeKeepsTheLongerTimeAndTakesTheNewMagnitude) {
  screen->shake(1, 0.4);
  screen->shake(2, 0.1);
  EXPECT_EQ(screen->_shakeTime, 0.4);
  EXPECT_EQ(screen->_shakeMagnitude, 2);
}

TEST_F(ScreenTest, ShakeStopLeavesTheOffsetUntilTheNextUpdate) {
  rt::StdRandom::seed(99);
  CV::elapsed = 0.0333;
  screen->shake(50, 1);
  screen->update();
  while (screen->_shakeX == 0 && screen->_shakeY == 0) screen->update();
  int32_t shakenX = screen->x;
  screen->shakeStop();
  EXPECT_EQ(screen->x, shakenX);
  screen->update();
  EXPECT_EQ(screen->x, 0);
  EXPECT_EQ(screen->y, 0);
}

TEST_F(ScreenTest, CaptureNeedsBufferRendering) {
  try {
    screen->capture();
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Screen.capture only supported with buffer rendering");
  }
}

TEST_F(ScreenTest, HardwareResizeTakesOnlyTheSize) {
  CV::width = 400;
  CV::height = 300;
  screen->_current = 1;
  screen->needsResize = true;
  screen->resize();
  EXPECT_EQ(screen->width, 400);
  EXPECT_EQ(screen->height, 300);
  EXPECT_EQ(screen->_current, 0);
  EXPECT_FALSE(screen->needsResize);
  EXPECT_TRUE(screen->_bitmap.empty());
  EXPECT_EQ(CV::buffer, nullptr);
}

TEST_F(ScreenTest, HardwareSmoothingIsTheAtlasFlag) {
  bool before = screen->get_smoothing();
  EXPECT_EQ(screen->set_smoothing(!before), !before);
  EXPECT_EQ(screen->get_smoothing(), !before);
  auto other = std::make_shared<Screen>();
  EXPECT_EQ(other->get_smoothing(), !before);  // class-level, not per screen
  screen->set_smoothing(before);
}

TEST_F(ScreenTest, BufferOperationsBeforeTheBuffersExistDoNothing) {
  CV::renderMode = RenderMode::BUFFER;
  screen->swap();
  screen->refresh();
  screen->redraw();
  EXPECT_FALSE(screen->get_smoothing());
  EXPECT_EQ(screen->_current, 0);
}

TEST_F(ScreenTest, InitResetsPlacementButNotTheShake) {
  screen->set_x(4);
  screen->set_scale(3);
  screen->set_angle(45);
  screen->shake(2, 1);
  screen->init();
  EXPECT_EQ(screen->x, 0);
  EXPECT_EQ(screen->scale, 1);
  EXPECT_EQ(screen->fullScaleX, 1);
  EXPECT_EQ(screen->get_angle(), 0);
  EXPECT_EQ(screen->_shakeTime, 1);
  EXPECT_TRUE(screen->needsResize);
}

TEST_F(ScreenTest, MembersByNameRunTheSetters) {
  rt::setField(*screen, "scale", 2.0);
  EXPECT_EQ(screen->fullScaleX, 2);
  EXPECT_TRUE(screen->needsResize);
  EXPECT_NEAR(rt::getField(*screen, "angle").toReal(), 0, 1e-12);
}

}  // namespace

namespace {

class ScreenOnStageTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    CV::stage = &stage;
  }
  plinth::display::Stage stage{800, 600, 60, 0x123456};
};

TEST_F(ScreenOnStageTest, ColourIsTheStageBackground) {
  EXPECT_EQ(screen->get_color(), 0x123456);
  EXPECT_EQ(screen->set_color(0xABCDEF), 0xABCDEF);
  EXPECT_EQ(stage.color, 0xABCDEFu);
}

TEST_F(ScreenOnStageTest, MouseIsInScreenCoordinates) {
  screen->set_scale(2);
  screen->set_x(10);
  stage.mouseStageX = 111;
  stage.mouseStageY = 41;
  EXPECT_EQ(screen->get_mouseX(), 50);  // (111 - 10) / 2, truncated
  EXPECT_EQ(screen->get_mouseY(), 20);
}

TEST_F(ScreenOnStageTest, OnlyTrueFullScreenCounts) {
  stage.setDisplayState(plinth::display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
  EXPECT_FALSE(CV::get_fullscreen());
  CV::set_fullscreen(true);
  EXPECT_TRUE(CV::get_fullscreen());
  CV::set_fullscreen(false);
  EXPECT_EQ(stage.displayState(), plinth::display::StageDisplayState::NORMAL);
}

TEST_F(ScreenOnStageTest, ResizeStageResizesWindowAndLogicalScreen) {
  screen->set_scale(2);
  CV::resizeStage(1000, 701);
  EXPECT_EQ(stage.stageWidth(), 1000);
  EXPECT_EQ(CV::width, 500);
  EXPECT_EQ(CV::height, 350);
}

}  // namespace
