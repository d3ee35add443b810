/*
 * Tests how AtlasData turns tile draws into DrawTiles commands on a scene sprite's graphics. Each
 * draw writes a fixed-size record into either the plain list or the smoothed list of the active
 * atlas. Switching the active atlas, an explicit flush or a scene render sends the pending lists
 * out as batches. Further tests cover the record layout, the colour and alpha flags, the name
 * registry, blend modes and how frames reuse list storage.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "corvel/CV.hpp"
#include "corvel/Scene.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "rt/Error.hpp"

namespace corvel::graphics::atlas {
namespace {

using plinth::display::BitmapData;
using plinth::display::Graphics;

class AtlasDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Hardware mode is chosen first, then startScene points flushes at this test's scene, whose
    // sprite graphics batches() reads.
    CV::renderMode = RenderMode::HARDWARE;
    scene = std::make_shared<Scene>();
    AtlasData::startScene(*scene);
  }

  static std::shared_ptr<BitmapData> bitmap(int32_t w = 16, int32_t h = 16) {
    return std::make_shared<BitmapData>(w, h);
  }
  // Collects only the DrawTiles commands, in the order they were added to the scene sprite's
  // graphics.
  std::vector<Graphics::DrawTiles> batches() const {
    std::vector<Graphics::DrawTiles> out;
    for (const auto& c : scene->sprite->graphics->commands())
      if (const auto* b = std::get_if<Graphics::DrawTiles>(&c)) out.push_back(*b);
    return out;
  }

  std::shared_ptr<Scene> scene;
};

TEST_F(AtlasDataTest, AtlasesABAGiveThreeBatchesInSubmissionOrder) {
  auto a = AtlasData::create(bitmap(), "a");
  auto b = AtlasData::create(bitmap(), "b");
  auto ra = Atlas::loadImageAsRegion(a);
  auto rb = Atlas::loadImageAsRegion(b);
  ra->draw(1, 0, 0);
  rb->draw(2, 0, 0);
  ra->draw(3, 0, 0);
  // Clearing the active atlas flushes the last pending batch; each switch between a and b has
  // already flushed the one before.
  AtlasData::set_active(nullptr);

  auto drawn = batches();
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0].sheet, a->_tilesheet);
  EXPECT_EQ(drawn[1].sheet, b->_tilesheet);
  EXPECT_EQ(drawn[2].sheet, a->_tilesheet);
  // Each batch kept its own copy although a's list was rewritten in place.
  EXPECT_EQ(drawn[0].data[0], 1);
  EXPECT_EQ(drawn[2].data[0], 3);
  // 28 is the flag value of a fresh atlas: turning rgb off drops it to 24, and a blend mode is
  // ORed on top.
  EXPECT_EQ(drawn[0].flags, 28);
}

TEST_F(AtlasDataTest, PlainTilesAreDrawnBeforeSmoothedOnes) {
  auto a = AtlasData::create(bitmap(), "a");
  auto r = Atlas::loadImageAsRegion(a);
  r->draw(1, 0, 0, 1, 1, 0, 1, 1, 1, 1, false);
  r->draw(2, 0, 0, 1, 1, 0, 1, 1, 1, 1, true);
  r->draw(3, 0, 0, 1, 1, 0, 1, 1, 1, 1, false);
  a->flush();

  auto drawn = batches();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_FALSE(drawn[0].smooth);
  // Each record here is 11 values, so 22 means the two plain tiles, 1 and 3, went out together in
  // one batch.
  ASSERT_EQ(drawn[0].data.size(), 22u);
  EXPECT_EQ(drawn[0].data[0], 1);
  EXPECT_EQ(drawn[0].data[11], 3);
  EXPECT_TRUE(drawn[1].smooth);
  EXPECT_EQ(drawn[1].data[0], 2);
  // Flushing resets both write indices, so the next records start again at the front of the lists.
  EXPECT_EQ(a->_dataIndex, 0);
  EXPECT_EQ(a->_smoothDataIndex, 0);
  EXPECT_EQ(AtlasData::active, a);  // a flush leaves the active atlas
}

TEST_F(AtlasDataTest, EmptyListsAndIdleAtlasesCauseNoDrawing) {
  auto a = AtlasData::create(bitmap(), "a");
  a->flush();
  AtlasData::set_active(a);
  AtlasData::set_active(nullptr);
  EXPECT_TRUE(batches().empty());
}

TEST_F(AtlasDataTest, TileRecordsAtAngleZeroAndNinety) {
  auto a = AtlasData::create(bitmap(), "a");
  a->prepareTile(4, 10, 20, 0, 2, 3, 0, 0.5, 0.25, 0.125, 0.75);
  ASSERT_EQ(a->_dataIndex, 11);
  std::vector<double> first(a->_data.begin(), a->_data.begin() + 11);
  // At angle 0 the record is x, y, tile, then the four matrix entries (scaleX, 0, 0, scaleY), then
  // the last four arguments as given.
  EXPECT_EQ(first, (std::vector<double>{10, 20, 4, 2, 0, 0, 3, 0.5, 0.25, 0.125, 0.75}));

  a->prepareTile(0, 0, 0, 0, 1, 1, 90, 1, 1, 1, 1);
  const double* r = a->_data.data() + 11;
  // The angle is turned to radians with a negative factor, and cos(-π/2) is a tiny non-zero
  // double, so the test pins that exact value instead of zero.
  EXPECT_EQ(r[3], std::cos(M_PI / -180 * 90));
  EXPECT_NE(r[3], 0.0);
  EXPECT_LT(std::abs(r[3]), 1e-16);
  EXPECT_EQ(r[4], -1);
  EXPECT_EQ(r[5], 1);
  EXPECT_EQ(r[6], r[3]);
}

TEST_F(AtlasDataTest, RecordsFollowTheColourAndOpacityFlags) {
  auto a = AtlasData::create(bitmap(), "a");
  a->set_rgb(false);
  // Turning rgb off clears the bit worth 4, so 28 becomes 24.
  EXPECT_EQ(a->_renderFlags, 24);
  a->prepareTileMatrix(0, 1, 2, 0, 1, 0, 0, 1, 0.1, 0.2, 0.3, 0.4);
  // Without colour, a matrix record holds x, y, tile, the four matrix entries and the last
  // argument as alpha: 8 values, with data[7] = 0.4.
  EXPECT_EQ(a->_dataIndex, 8);
  EXPECT_EQ(a->_data[7], 0.4);
  a->set_alpha(false);
  a->prepareTileMatrix(0, 1, 2, 0, 1, 0, 0, 1, 0.1, 0.2, 0.3, 0.4);
  // With alpha off as well, the record shrinks to 7 values, so the index goes from 8 to 15.
  EXPECT_EQ(a->_dataIndex, 15);
}

TEST_F(AtlasDataTest, MissingSmoothingTakesTheAtlasDefault) {
  auto a = AtlasData::create(bitmap(), "a");
  Atlas::smooth = true;
  a->prepareTile(0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1);
  a->prepareTileMatrix(0, 0, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1);
  // Neither call passes a smoothing argument, so Atlas::smooth decides, and both 11-value records
  // land in the smoothed list.
  EXPECT_EQ(a->_smoothDataIndex, 22);
  EXPECT_EQ(a->_dataIndex, 0);
}

TEST_F(AtlasDataTest, GeneratedNamesCountFromZeroAndDuplicatesAreRefused) {
  // Unnamed atlases get bitmapData_ plus a counter, and the named creation between the two unnamed
  // ones leaves that counter at 1.
  EXPECT_EQ(AtlasData::create(bitmap())->_name, "bitmapData_0");
  AtlasData::create(bitmap(), "named");
  EXPECT_EQ(AtlasData::create(bitmap())->toString(), "bitmapData_1");

  auto first = AtlasData::getAtlasDataByName("named");
  try {
    AtlasData::create(bitmap(), "named");
    FAIL() << "duplicate accepted";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), AtlasData::kDuplicate);
  }
  // The refused duplicate neither replaces nor removes the registered atlas; only destroy frees
  // the name for reuse.
  EXPECT_EQ(AtlasData::getAtlasDataByName("named"), first);
  first->destroy();
  EXPECT_EQ(AtlasData::getAtlasDataByName("named"), nullptr);
  EXPECT_NO_THROW(AtlasData::create(bitmap(), "named"));
}

TEST_F(AtlasDataTest, BlendKeepsOnlyKnownModes) {
  auto a = AtlasData::create(bitmap(), "a");
  EXPECT_EQ(a->set_blend(AtlasData::BLEND_ADD), AtlasData::BLEND_ADD);
  EXPECT_EQ(a->get_blend(), 0x10000);
  // An unknown mode is stored and returned as 0, and the render flags keep no blend bits.
  EXPECT_EQ(a->set_blend(0x30000), 0);
  EXPECT_EQ(a->get_blend(), 0);
  EXPECT_EQ(a->_renderFlags, 28);
}

TEST_F(AtlasDataTest, TheSameRectangleTwiceGivesTwoTiles) {
  auto a = AtlasData::create(bitmap(), "a");
  plinth::geom::Rectangle r(0, 0, 4, 4);
  auto r1 = a->createRegion(r);
  auto r2 = a->createRegion(r);
  // Rectangles are not deduplicated: each createRegion call appends a new rectangle and takes the
  // next tile index.
  EXPECT_EQ(r2->tileIndex, r1->tileIndex + 1);
  EXPECT_EQ(a->_rects.size(), 2u);
  r.x = 9;  // the atlas kept a copy
  EXPECT_EQ(a->_rects[0]->x, 0);
}

TEST_F(AtlasDataTest, SceneRenderClearsThePreviousFrameAndFlushesTheLast) {
  auto a = AtlasData::create(bitmap(), "a");
  Atlas::loadImageAsRegion(a)->draw(0, 0, 0);
  AtlasData::set_active(nullptr);
  ASSERT_EQ(batches().size(), 1u);
  scene->render();
  // render first clears the previous frame's commands, and with nothing pending it adds nothing
  // new.
  EXPECT_TRUE(batches().empty());
  Atlas::loadImageAsRegion(a)->draw(0, 0, 0);
  EXPECT_EQ(AtlasData::active, a);
  scene->render();  // the pending tile lands in this frame's drawing
  // A render with a tile still pending flushes it and leaves no atlas active.
  EXPECT_EQ(AtlasData::active, nullptr);
  EXPECT_EQ(batches().size(), 1u);
}

// The batch takes the list the records were written into, and frames after
// the first two write into the lists the scene's clear gave back; a frame of
// fewer tiles than the list held before hands over only its own.
TEST_F(AtlasDataTest, FlushesHandTheListOverAndFramesReuseTheirLists) {
  // The tile counts 3, 3, 1, 3, 1 alternate between two lists A, B, A, B, A, and the single-tile
  // frames show that a shorter frame still hands over exactly 11 values.
  auto a = AtlasData::create(bitmap(), "a");
  auto r = Atlas::loadImageAsRegion(a);
  const int tiles[] = {3, 3, 1, 3, 1};
  std::vector<const double*> drawnFrom;
  for (int frame = 0; frame < 5; ++frame) {
    SCOPED_TRACE(frame);
    AtlasData::startScene(*scene);
    for (int i = 0; i < tiles[frame]; ++i) r->draw(10 * frame + i, 0, 0);
    const double* written = a->_data.data();
    AtlasData::set_active(nullptr);
    const auto& commands = scene->sprite->graphics->commands();
    ASSERT_EQ(commands.size(), 1u);
    const auto& drawn = std::get<Graphics::DrawTiles>(commands[0]);
    EXPECT_EQ(drawn.data.data(), written);
    ASSERT_EQ(drawn.data.size(), 11u * tiles[frame]);
    EXPECT_EQ(drawn.data[0], 10 * frame);
    EXPECT_EQ(drawn.data[drawn.data.size() - 11], 10 * frame + tiles[frame] - 1);
    drawnFrom.push_back(written);
  }
  EXPECT_NE(drawnFrom[0], drawnFrom[1]);
  for (size_t i = 2; i < drawnFrom.size(); ++i) EXPECT_EQ(drawnFrom[i], drawnFrom[i - 2]) << i;
}

TEST_F(AtlasDataTest, MembersByName) {
  auto a = AtlasData::create(bitmap(), "a");
  rt::setField(*a, "blend", rt::Value(AtlasData::BLEND_SCREEN));
  // Setting blend by name runs the setter, so the screen bit 0x40000 is ORed onto the default 28.
  EXPECT_EQ(a->_renderFlags, 28 | 0x40000);
  EXPECT_EQ(rt::getField(*a, "_name").str(), "a");
  EXPECT_EQ(rt::getField(*a, "alpha").toBool(), true);
}

}  // namespace
}  // namespace corvel::graphics::atlas
