/*
 * Tests Spritemap, which cuts a sheet into fixed-size frames numbered row by row, keeps named
 * frame lists and steps through them by engine time. The fixture resets the CV and AtlasData
 * statics around each test and builds hardware sheets over a blank bitmap. Its callback counts
 * into calls, and step sets CV::elapsed before each update so that every test controls time
 * exactly. Software sheets, built in BUFFER mode, copy the chosen frame's pixels into _buffer.
 */
#include <gtest/gtest.h>

#include "corvel/CV.hpp"
#include "corvel/graphics/Spritemap.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "corvel/graphics/atlas/TileAtlas.hpp"
#include "plinth/display/BitmapData.hpp"
#include "rt/Error.hpp"

namespace corvel::graphics {
namespace {

using plinth::display::BitmapData;
using Frames = Spritemap::Frames;

// Wraps a vector into the shared Frames type, because add rewrites the caller's list in place and
// playFrames compares lists by identity.
Frames frames(std::vector<int32_t> list) { return std::make_shared<std::vector<int32_t>>(std::move(list)); }

class SpritemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::initStatics();
    CV::renderMode = RenderMode::HARDWARE;
    CV::assignedFrameRate = 60;
    atlas::AtlasData::resetStatics();
  }
  void TearDown() override {
    atlas::AtlasData::resetStatics();
    CV::initStatics();
  }
  // The defaults give 960 / 120 = 8 columns and 720 / 120 = 6 rows, so 48 frames.
  std::shared_ptr<Spritemap> sheet(int32_t w = 960, int32_t h = 720, int32_t fw = 120, int32_t fh = 120) {
    auto tiles =
        std::make_shared<atlas::TileAtlas>(atlas::AtlasData::create(std::make_shared<BitmapData>(w, h)));
    return Spritemap::create(TileType(tiles), fw, fh, [this] { ++calls; });
  }
  void step(Spritemap& s, double seconds) {
    CV::elapsed = seconds;
    s.update();
  }
  int32_t calls = 0;
};

TEST_F(SpritemapTest, CutsTheSheetIntoRowsOfFrames) {
  auto s = sheet();
  EXPECT_EQ(s->get_columns(), 8);
  EXPECT_EQ(s->get_rows(), 6);
  EXPECT_EQ(s->get_frameCount(), 48);
  // getFrame takes column then row: row 1 × 8 columns + column 1 = 9, which set_frame places at x
  // = 120, y = 120.
  EXPECT_EQ(s->getFrame(1, 1), 9);
  s->set_frame(9);
  EXPECT_EQ(s->_region->_rect->x, 120);
  EXPECT_EQ(s->_region->_rect->y, 120);
  EXPECT_TRUE(s->active);
  // Neither 960 nor 720 divides evenly by 100, so building the sheet throws rather than leaving
  // partial frames.
  EXPECT_THROW(sheet(960, 720, 100, 100), rt::Error);

  // Frames wider than tall, and a frame off the diagonal: columns and rows cannot be confused.
  auto wide = sheet(960, 720, 120, 60);
  EXPECT_EQ(wide->get_columns(), 8);
  EXPECT_EQ(wide->get_rows(), 12);
  EXPECT_EQ(wide->getFrame(2, 1), 10);
  // Column 10 wraps to 10 mod 8 = 2 and row 13 wraps to 13 mod 12 = 1, so the frame is 1 × 8 + 2 =
  // 10, the same as getFrame(2, 1).
  EXPECT_EQ(wide->getFrame(10, 13), 10);  // both wrap
  wide->set_frame(10);
  EXPECT_EQ(wide->_region->_rect->x, 240);
  EXPECT_EQ(wide->_region->_rect->y, 60);
  EXPECT_EQ(wide->_region->_rect->width, 120);
  EXPECT_EQ(wide->_region->_rect->height, 60);
}

TEST_F(SpritemapTest, AddRewritesTheCallersListAndRefusesDuplicates) {
  auto s = sheet();
  auto list = frames({-1, 50});
  // Each entry wraps into 0..47 and is written back into the caller's list: -1 becomes 47 and 50
  // becomes 2.
  s->add("a", list);
  EXPECT_EQ(*list, (std::vector<int32_t>{47, 2}));
  EXPECT_THROW(s->add("a", frames({0})), rt::Error);
  EXPECT_THROW(s->playAnimation(nullptr), rt::Error);
}

TEST_F(SpritemapTest, StepsByEngineTimeAndSkipsFrames) {
  auto s = sheet();
  // The animation runs at 20 frames per second, and _timer counts frames, so each 0.025 s step
  // adds 0.5.
  s->add("walk", frames({0, 1, 2, 3, 4, 5}), 20);
  s->play("walk");
  step(*s, 0.025);
  EXPECT_EQ(s->get_index(), 0);
  step(*s, 0.025);
  EXPECT_EQ(s->get_index(), 1);
  EXPECT_EQ(s->get_frame(), 1);
  // 0.125 × 20 = 2.5 frames: the index moves from 1 to 3 and the half frame stays in _timer.
  step(*s, 0.125);  // 2.5 steps
  EXPECT_EQ(s->get_index(), 3);
  EXPECT_DOUBLE_EQ(s->_timer, 0.5);
}

TEST_F(SpritemapTest, LoopingCallsBackAtEachWrapAndNonLoopingOnceAtTheEnd) {
  auto s = sheet();
  // At 10 frames per second, a 0.2 s step is two frames: "loop" goes 0 → 1 → 0 and wraps once, and
  // the index is already 0 when the callback runs.
  s->add("loop", frames({4, 5}), 10, true);
  s->add("once", frames({6, 7}), 10, false);
  int32_t indexAtCall = -1;
  s->callbackFunc = [&] {
    ++calls;
    indexAtCall = s->_index;
  };
  s->play("loop");
  step(*s, 0.2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(indexAtCall, 0);
  EXPECT_FALSE(s->complete);

  bool completeAtCall = false;
  s->callbackFunc = [&] {
    ++calls;
    completeAtCall = s->complete;
  };
  s->play("once");
  // 0.5 s is five frames, but "once" stops on its last position, index 1 and frame 7, and sets
  // complete before the callback runs.
  step(*s, 0.5);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(completeAtCall);
  EXPECT_EQ(s->get_index(), 1);
  EXPECT_EQ(s->get_frame(), 7);
  // A finished non-looping animation does not call back again.
  step(*s, 0.5);
  EXPECT_EQ(calls, 2);
}

TEST_F(SpritemapTest, ReverseStartsAtTheEndAndStepsStraightToTheStart) {
  auto s = sheet();
  s->add("four", frames({10, 11, 12, 13}), 10);
  // Playing in reverse starts at the last position, index 3, which is frame 13.
  s->play("four", false, true);
  EXPECT_EQ(s->get_index(), 3);
  EXPECT_EQ(s->get_frame(), 13);
  // Even a step of less than one frame (0.01 × 10 = 0.1) takes the reversed animation straight to
  // index 0.
  step(*s, 0.01);
  EXPECT_EQ(s->get_index(), 0);
  EXPECT_EQ(s->play("four"), s->_anim);  // same name, no reset: unchanged
  EXPECT_TRUE(s->reverse);
  s->stop(true);
  EXPECT_EQ(s->_index, 3);
  EXPECT_EQ(s->get_frame(), 3);  // the position number, not its frame
  EXPECT_EQ(s->get_currentAnim(), std::optional<std::string>(""));
}

// A callback that calls stop mid-update clears _anim and sets complete, and update does not touch
// the stopped animation afterwards.
TEST_F(SpritemapTest, CallbackMayStopTheAnimationMidStep) {
  auto s = sheet();
  s->add("loop", frames({1, 2}), 10);
  s->callbackFunc = [&] { s->stop(); };
  s->play("loop");
  step(*s, 0.5);
  EXPECT_EQ(s->_anim, nullptr);
  EXPECT_TRUE(s->complete);
}

TEST_F(SpritemapTest, FrameAndIndexSettersWrap) {
  auto s = sheet();
  // -1 wraps to the last of the 48 frames.
  s->set_frame(-1);
  EXPECT_EQ(s->get_frame(), 47);
  EXPECT_EQ(s->set_index(2), 0);  // no animation
  auto list = frames({5, 6, 7});
  // playFrames plays an unnamed list, so there is no current animation name. Playing the same list
  // again returns the animation that is already running.
  s->playFrames(list, 10);
  EXPECT_EQ(s->get_currentAnim(), std::nullopt);
  EXPECT_EQ(s->playFrames(list), s->_anim);
  EXPECT_EQ(s->set_index(-1), -1);
  EXPECT_EQ(s->get_frame(), 0);
  s->add("b", frames({8, 9}));
  // setAnimFrame wraps -1 to the last entry of "b", frame 9, and shows it without starting the
  // animation.
  s->setAnimFrame("b", -1);
  EXPECT_EQ(s->get_frame(), 9);
  EXPECT_EQ(s->_anim, nullptr);
  s->add("empty", frames({}));
  // An empty frame list is accepted without a modulo-by-zero failure.
  EXPECT_NO_THROW(s->setAnimFrame("empty", 3));
  EXPECT_EQ(s->play("missing", true), nullptr);
  EXPECT_EQ(s->get_frame(), 0);
}

TEST_F(SpritemapTest, SoftwareSheetCopiesTheFrameOut) {
  CV::renderMode = RenderMode::BUFFER;
  // A 4 × 2 sheet of 1 × 1 frames gives 8 frames.
  auto bitmap = std::make_shared<BitmapData>(4, 2, true, 0);
  bitmap->setPixel32(2, 1, 0xFFFF0000);  // frame 5 of 2 × 1 frames... column 2, row 1
  auto s = Spritemap::create(TileType(TileType::Type::Left(bitmap)), 1, 1);
  EXPECT_EQ(s->get_frameCount(), 8);
  // Frame 6 is row 1 × 4 columns + column 2, the red pixel, copied to the buffer's origin.
  s->set_frame(6);
  EXPECT_EQ(s->_buffer->getPixel32(0, 0), 0xFFFF0000u);
  s->set_frame(0);
  EXPECT_EQ(s->_buffer->getPixel32(0, 0), 0u);

  // 2 × 1 frames out of a 4 × 4 sheet whose pixels all differ: frame 5 is column 1 of row 2.
  auto distinct = std::make_shared<BitmapData>(4, 4, true, 0);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x)
      distinct->setPixel32(x, y, 0xFF000000u + static_cast<uint32_t>(y * 16 + x));
  // 2 × 1 frames on a 4 × 4 sheet give 2 columns × 4 rows = 8 frames.
  auto wide = Spritemap::create(TileType(TileType::Type::Left(distinct)), 2, 1);
  EXPECT_EQ(wide->get_frameCount(), 8);
  wide->set_frame(5);
  // Frame 5 is row 2, column 1, which covers x = 2..3 at y = 2. Those pixels hold 0xFF000000 + 2 ×
  // 16 + 2 = 0x…22 and 0x…23.
  EXPECT_EQ(wide->_buffer->getPixel32(0, 0), 0xFF000022u);
  EXPECT_EQ(wide->_buffer->getPixel32(1, 0), 0xFF000023u);
}

}  // namespace
}  // namespace corvel::graphics
