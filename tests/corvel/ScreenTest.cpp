/*
 * Tests drive a Screen, installed as CV::screen, through hardware and buffer rendering by setting
 * global CV values and reading its private fields directly. Each fixture SetUp returns
 * CV::renderMode to HARDWARE and builds a fresh Screen, because tests switch the mode globally.
 * The stage fixtures also point CV::stage at an 800 × 600 Stage whose background is 0x123456.
 * BufferScreenTest then switches to buffer mode at a 4 × 3 logical size and calls resize(), which
 * builds the two buffers that swap, redraw, refresh and capture work on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Screen.hpp"
#include "corvel/graphics/Image.hpp"
#include "plinth/display/Bitmap.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/geom/Rectangle.hpp"
#include "rt/StdRandom.hpp"

using corvel::CV;
using corvel::RenderMode;
using corvel::Screen;

namespace {

class ScreenTest : public ::testing::Test {
 protected:
  // Render mode is reset here on every test because several tests, and the buffer fixture, change
  // CV::renderMode and leave it changed.
  void SetUp() override {
    CV::renderMode = RenderMode::HARDWARE;
    screen = std::make_shared<Screen>();
    CV::screen = screen;
  }
  std::shared_ptr<Screen> screen;
};

TEST_F(ScreenTest, SettingTheStoredValueDoesNothing) {
  // The sprite's x is set behind the Screen's back, so it only stays 99 if the setters below skip
  // the transform update when given the value already stored (x 0, originY 0, scale 1).
  screen->_sprite->x = 99;  // would be overwritten by a transform update
  EXPECT_EQ(screen->set_x(0), 0);
  EXPECT_EQ(screen->set_originY(0), 0);
  EXPECT_EQ(screen->set_scale(1), 1);
  EXPECT_EQ(screen->_sprite->x, 99);
  EXPECT_FALSE(screen->needsResize);
  // A different value does reach the sprite, which shows the 99 survived only because nothing
  // changed.
  screen->set_x(5);
  EXPECT_EQ(screen->_sprite->x, 5);
}

// fullScaleX is scale × scaleX = 2 × 1.5 = 3, and fullScaleY is 2 × 1 because scaleY keeps its
// default.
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
  // The angle is stored in radians with its sign flipped: 90 degrees becomes -π/2, and get_angle
  // converts it back.
  EXPECT_NEAR(screen->_angle, -std::acos(-1) / 2, 1e-15);
}

TEST_F(ScreenTest, SpriteCarriesTheScreenMatrix) {
  screen->set_scale(2);
  screen->set_originX(10);
  screen->set_originY(5);
  screen->set_x(3);
  screen->set_angle(30);
  // The sprite's local matrix must equal the Screen's own matrix coefficient by coefficient,
  // within 1e-9.
  plinth::geom::Matrix expected = *screen->_matrix;
  plinth::geom::Matrix actual = screen->_sprite->localMatrix();
  for (auto [e, a] : {std::pair{expected.a, actual.a},
                      {expected.b, actual.b},
                      {expected.c, actual.c},
                      {expected.d, actual.d},
                      {expected.tx, actual.tx},
                      {expected.ty, actual.ty}})
    EXPECT_NEAR(e, a, 1e-9);
  // The pivot stays where it is on screen, offset by x and y.
  EXPECT_NEAR(expected.transformX(10, 5), 3 + 10 * 2, 1e-9);
  // The rotation pivots about (originX, originY), so the 30° turn leaves that point where it was:
  // x = 3 + 10 × 2 = 23 and y = 0 + 5 × 2 = 10.
  EXPECT_NEAR(expected.transformY(10, 5), 5 * 2, 1e-9);
}

// Each addFilter call replaces the sprite's whole filter list instead of appending, and an empty
// list clears it.
TEST_F(ScreenTest, AddFilterReplacesTheSpritesFilterList) {
  auto blur = std::make_shared<rt::Object>(), glow = std::make_shared<rt::Object>();
  screen->addFilter({blur, glow});
  EXPECT_EQ(screen->_sprite->filters, (std::vector<std::shared_ptr<rt::Object>>{blur, glow}));
  screen->addFilter({});
  EXPECT_TRUE(screen->_sprite->filters.empty());
}

TEST_F(ScreenTest, ShakeRestoresThePlaceExactly) {
  // A fixed seed makes the random shake offsets repeat from run to run.
  rt::StdRandom::seed(1234);
  screen->set_x(10);
  screen->set_y(-3);
  CV::elapsed = 0.0333;
  // A magnitude of 4 about (10, -3) keeps x within [6, 14] and y within [-7, 1]. At 0.0333 s per
  // update, 15 updates give 0.4995 s and the 16th reaches 0.5328 s, so the shake time is used up
  // by the end of the loop.
  screen->shake(4, 0.5);
  for (int i = 0; i < 16; ++i) {
    screen->update();
    EXPECT_GE(screen->x, 6);
    EXPECT_LE(screen->x, 14);
    EXPECT_GE(screen->y, -7);
    EXPECT_LE(screen->y, 1);
    // The base position plus the offset always gives x, so the base itself is never moved by the
    // shake.
    EXPECT_EQ(screen->x - screen->_shakeX, 10);
  }
  EXPECT_EQ(screen->_shakeTime, 0);
  // One update after the time runs out removes the offset and restores the exact base position.
  screen->update();
  EXPECT_EQ(screen->x, 10);
  EXPECT_EQ(screen->y, -3);
  EXPECT_EQ(screen->_shakeX, 0);
}

TEST_F(ScreenTest, ShakeKeepsTheLongerTimeAndTakesTheNewMagnitude) {
  // Of the two shakes, the remaining time keeps the longer one, 0.4 s, while the magnitude takes
  // the newest value, 2.
  screen->shake(1, 0.4);
  screen->shake(2, 0.1);
  EXPECT_EQ(screen->_shakeTime, 0.4);
  EXPECT_EQ(screen->_shakeMagnitude, 2);
}

TEST_F(ScreenTest, ShakeStopLeavesTheOffsetUntilTheNextUpdate) {
  rt::StdRandom::seed(99);
  CV::elapsed = 0.0333;
  // With magnitude 50, updates continue until a nonzero offset appears, so that the stop below has
  // something visible to leave in place.
  screen->shake(50, 1);
  screen->update();
  while (screen->_shakeX == 0 && screen->_shakeY == 0) screen->update();
  int32_t shakenX = screen->x;
  // shakeStop does not touch the position right away; the next update removes the offset.
  screen->shakeStop();
  EXPECT_EQ(screen->x, shakenX);
  screen->update();
  EXPECT_EQ(screen->x, 0);
  EXPECT_EQ(screen->y, 0);
}

TEST_F(ScreenTest, CaptureNeedsBufferRendering) {
  try {
    // FAIL() is only reached if capture returns normally, so the test passes only when hardware
    // mode throws rt::Error.
    screen->capture();
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Screen.capture only supported with buffer rendering");
  }
}

TEST_F(ScreenTest, HardwareResizeTakesOnlyTheSize) {
  CV::width = 400;
  CV::height = 300;
  // _current is preset to 1 so the test can check that a hardware resize resets it to 0.
  screen->_current = 1;
  screen->needsResize = true;
  screen->resize();
  EXPECT_EQ(screen->width, 400);
  EXPECT_EQ(screen->height, 300);
  EXPECT_EQ(screen->_current, 0);
  EXPECT_FALSE(screen->needsResize);
  // In hardware mode no buffers are built, so CV::buffer stays null.
  EXPECT_TRUE(screen->_bitmap.empty());
  EXPECT_EQ(CV::buffer, nullptr);
}

// In hardware mode smoothing reads and writes one class-level flag, which a second Screen sees
// too. The last line restores that flag so it does not carry over into later tests.
TEST_F(ScreenTest, HardwareSmoothingIsTheAtlasFlag) {
  bool before = screen->get_smoothing();
  EXPECT_EQ(screen->set_smoothing(!before), !before);
  EXPECT_EQ(screen->get_smoothing(), !before);
  auto other = std::make_shared<Screen>();
  EXPECT_EQ(other->get_smoothing(), !before);  // class-level, not per screen
  screen->set_smoothing(before);
}

// Without a resize in buffer mode no buffers exist, so swap, refresh and redraw change nothing,
// get_smoothing reports false and captureBitmap returns null. set_smoothing still returns the
// value it was given.
TEST_F(ScreenTest, BufferOperationsBeforeTheBuffersExistDoNothing) {
  CV::renderMode = RenderMode::BUFFER;
  CV::bounds = std::make_shared<plinth::geom::Rectangle>(0, 0, 4, 3);
  screen->swap();
  screen->refresh();
  screen->redraw();
  EXPECT_FALSE(screen->get_smoothing());
  EXPECT_TRUE(screen->set_smoothing(true));
  EXPECT_EQ(screen->_current, 0);
  EXPECT_EQ(CV::buffer, nullptr);
  EXPECT_EQ(screen->captureBitmap(), nullptr);
}

// A resize in hardware mode only takes the new width. The 4 × 3 buffers from buffer mode stay, and
// CV::buffer still points at the 4-wide one.
TEST_F(ScreenTest, HardwareResizeAfterBufferModeKeepsTheOldBuffers) {
  CV::renderMode = RenderMode::BUFFER;
  CV::width = 4;
  CV::height = 3;
  screen->resize();
  auto buffers = screen->_bitmap;
  CV::renderMode = RenderMode::HARDWARE;
  CV::width = 8;
  screen->resize();
  EXPECT_EQ(screen->width, 8);
  EXPECT_EQ(screen->_bitmap, buffers);
  EXPECT_EQ(CV::buffer->width(), 4);
}

// init puts scale, position and angle back to their defaults and asks for a resize. The shake's
// remaining time of 1 is left alone.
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

// Setting a member by name goes through set_scale, so fullScaleX and needsResize update exactly as
// a direct call would.
TEST_F(ScreenTest, MembersByNameRunTheSetters) {
  rt::setField(*screen, "scale", 2.0);
  EXPECT_EQ(screen->fullScaleX, 2);
  EXPECT_TRUE(screen->needsResize);
  EXPECT_NEAR(rt::getField(*screen, "angle").toReal(), 0, 1e-12);
}

}  // namespace

namespace {

// Adds a Stage that the fixture owns, so the pointer stored in CV::stage stays valid for the whole
// test.
class ScreenOnStageTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    CV::stage = &stage;
  }
  plinth::display::Stage stage{800, 600, 60, 0x123456};
};

TEST_F(ScreenOnStageTest, ColourIsTheStageBackground) {
  // The Screen's colour is the stage background, read and written through stage.color.
  EXPECT_EQ(screen->get_color(), 0x123456);
  EXPECT_EQ(screen->set_color(0xABCDEF), 0xABCDEF);
  EXPECT_EQ(stage.color, 0xABCDEFu);
}

TEST_F(ScreenOnStageTest, MouseIsInScreenCoordinates) {
  screen->set_scale(2);
  screen->set_x(10);
  stage.mouseStageX = 111;
  stage.mouseStageY = 41;
  // Mouse positions are stage coordinates mapped back through the screen's x and scale: (111 - 10)
  // / 2 = 50.5 truncates to 50, and y is (41 - 0) / 2 = 20.5, which truncates to 20.
  EXPECT_EQ(screen->get_mouseX(), 50);  // (111 - 10) / 2, truncated
  EXPECT_EQ(screen->get_mouseY(), 20);
}

TEST_F(ScreenOnStageTest, OnlyTrueFullScreenCounts) {
  // Interactive full screen is not reported as full screen; after set_fullscreen(false) the stage
  // is back in NORMAL.
  stage.setDisplayState(plinth::display::StageDisplayState::FULL_SCREEN_INTERACTIVE);
  EXPECT_FALSE(CV::get_fullscreen());
  CV::set_fullscreen(true);
  EXPECT_TRUE(CV::get_fullscreen());
  CV::set_fullscreen(false);
  EXPECT_EQ(stage.displayState(), plinth::display::StageDisplayState::NORMAL);
}

TEST_F(ScreenOnStageTest, ResizeStageResizesWindowAndLogicalScreen) {
  screen->set_scale(2);
  // The window takes the size as given, and the logical size is divided by the scale of 2: 1000 /
  // 2 = 500, and 701 / 2 = 350.5 truncates to 350.
  CV::resizeStage(1000, 701);
  EXPECT_EQ(stage.stageWidth(), 1000);
  EXPECT_EQ(CV::width, 500);
  EXPECT_EQ(CV::height, 350);
}

}  // namespace

namespace {

using plinth::display::Bitmap;

// Bounds cover the whole 4 × 3 screen. The resize at the end builds the buffers that every test in
// this group starts from.
class BufferScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    CV::renderMode = RenderMode::BUFFER;
    CV::stage = &stage;
    CV::width = 4;
    CV::height = 3;
    CV::bounds = std::make_shared<plinth::geom::Rectangle>(0, 0, 4, 3);
    screen->resize();
  }
  plinth::display::Stage stage{800, 600, 60, 0x123456};
};

// Both buffers are children of the sprite in order, never pixel-snapped and unsmoothed. They are 4
// × 3, transparent and start zero-filled, and only buffer 0 is visible and in CV::buffer.
TEST_F(BufferScreenTest, ResizeMakesTwoBuffersOfTheLogicalSize) {
  ASSERT_EQ(screen->_bitmap.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const auto& buffer = screen->_bitmap[i];
    EXPECT_EQ(buffer->parent(), screen->_sprite.get());
    EXPECT_EQ(screen->_sprite->getChildIndex(buffer.get()), i);
    EXPECT_EQ(buffer->pixelSnapping, plinth::display::PixelSnapping::NEVER);
    EXPECT_FALSE(buffer->smoothing);
    EXPECT_EQ(buffer->bitmapData->width(), 4);
    EXPECT_EQ(buffer->bitmapData->height(), 3);
    EXPECT_TRUE(buffer->bitmapData->transparent());
    EXPECT_EQ(buffer->bitmapData->getPixel32(3, 2), 0u);
  }
  EXPECT_TRUE(screen->_bitmap[0]->visible);
  EXPECT_FALSE(screen->_bitmap[1]->visible);
  EXPECT_EQ(CV::buffer, screen->_bitmap[0]->bitmapData);
  EXPECT_EQ(screen->_current, 0);
  EXPECT_FALSE(screen->needsResize);
}

TEST_F(BufferScreenTest, ResizeDisposesAndReplacesTheOldBuffers) {
  auto old = screen->_bitmap;
  // The swap leaves _current at 1, so the test can check that resize resets it to 0.
  screen->swap();
  CV::width = 6;
  CV::height = 5;
  screen->resize();
  for (const auto& buffer : old) {
    EXPECT_EQ(buffer->parent(), nullptr);
    // A disposed buffer is removed from the sprite and its pixel data freed, so its width reads 0.
    EXPECT_EQ(buffer->bitmapData->width(), 0);
  }
  EXPECT_EQ(screen->_sprite->numChildren(), 2);
  EXPECT_EQ(screen->_bitmap[0]->bitmapData->width(), 6);
  EXPECT_EQ(screen->_current, 0);
  EXPECT_EQ(CV::buffer, screen->_bitmap[0]->bitmapData);
}

TEST_F(BufferScreenTest, SwapAlternatesTheCurrentBuffer) {
  // Each swap flips _current between 0 and 1, and CV::buffer follows the current buffer.
  for (int32_t expected : {1, 0, 1}) {
    screen->swap();
    EXPECT_EQ(screen->_current, expected);
    EXPECT_EQ(CV::buffer, screen->_bitmap[expected]->bitmapData);
  }
}

TEST_F(BufferScreenTest, RedrawShowsTheCurrentBufferOnly) {
  screen->swap();
  // redraw makes only the current buffer visible, so the one that was just drawn is shown.
  screen->redraw();
  EXPECT_FALSE(screen->_bitmap[0]->visible);
  EXPECT_TRUE(screen->_bitmap[1]->visible);
  screen->swap();
  screen->redraw();
  EXPECT_TRUE(screen->_bitmap[0]->visible);
  EXPECT_FALSE(screen->_bitmap[1]->visible);
}

TEST_F(BufferScreenTest, RefreshFillsTheBoundsWithTheBackgroundColour) {
  CV::buffer->setPixel32(3, 2, 0xFFFF0000);
  // Narrowing the bounds to width 2 limits the clear to columns 0–1. The red pixel at (3, 2)
  // survives, and the cleared pixels take the stage colour with alpha 0.
  CV::bounds->width = 2;  // only the bounds are cleared
  screen->refresh();
  EXPECT_EQ(CV::buffer->getPixel32(0, 0), 0x00123456u);
  EXPECT_EQ(CV::buffer->getPixel32(1, 2), 0x00123456u);
  EXPECT_EQ(CV::buffer->getPixel32(3, 2), 0xFFFF0000u);
  // Only the current buffer is cleared; the other keeps its zero fill.
  EXPECT_EQ(screen->_bitmap[1]->bitmapData->getPixel32(0, 0), 0u);
}

TEST_F(BufferScreenTest, SmoothingIsBothBuffersFlag) {
  // Reads the class-level hardware flag by switching modes for a moment, then puts buffer mode
  // back for the checks that follow.
  bool atlas = [] {
    CV::renderMode = RenderMode::HARDWARE;
    bool value = CV::screen->get_smoothing();
    CV::renderMode = RenderMode::BUFFER;
    return value;
  }();
  EXPECT_FALSE(screen->get_smoothing());
  EXPECT_TRUE(screen->set_smoothing(true));
  EXPECT_TRUE(screen->_bitmap[0]->smoothing);
  EXPECT_TRUE(screen->_bitmap[1]->smoothing);
  EXPECT_TRUE(screen->get_smoothing());
  screen->_bitmap[0]->smoothing = false;
  // In buffer mode smoothing reads true only while both buffers have it, so clearing one buffer's
  // flag makes it false.
  EXPECT_FALSE(screen->get_smoothing());
  CV::renderMode = RenderMode::HARDWARE;
  // Back in hardware mode the result is the class flag, which the buffer-mode setter did not
  // change.
  EXPECT_EQ(screen->get_smoothing(), atlas);
}

TEST_F(BufferScreenTest, CaptureBitmapCopiesTheCurrentBuffer) {
  screen->swap();
  CV::buffer->setPixel32(1, 1, 0xFF00FF00);
  auto copy = screen->captureBitmap();
  ASSERT_NE(copy, nullptr);
  // The copy is a separate bitmap: it starts with the current buffer's pixels and keeps the green
  // pixel after the buffer is cleared.
  EXPECT_NE(copy, CV::buffer);
  EXPECT_EQ(copy->pixels(), CV::buffer->pixels());
  CV::buffer->setPixel32(1, 1, 0);
  EXPECT_EQ(copy->getPixel32(1, 1), 0xFF00FF00u);
  auto image = screen->capture();
  ASSERT_NE(image, nullptr);
  // capture wraps the current buffer in an Image marked for blitting, with the buffer's width.
  EXPECT_TRUE(image->blit);
  EXPECT_EQ(image->get_width(), CV::buffer->width());
}

TEST_F(BufferScreenTest, DisposeBitmapUnlinksAndFreesAndIgnoresNone) {
  // A null argument is ignored; a real buffer is removed from the sprite and its pixels freed.
  screen->disposeBitmap(nullptr);
  auto buffer = screen->_bitmap[1];
  screen->disposeBitmap(buffer);
  EXPECT_EQ(buffer->parent(), nullptr);
  EXPECT_EQ(buffer->bitmapData->width(), 0);
}

}  // namespace
