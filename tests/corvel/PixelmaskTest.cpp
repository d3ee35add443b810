/*
 * Checks three things about Pixelmask, using the MaskWorld and opaqueBitmap fixtures. First, how
 * it rejects a bad bitmap source. Second, how its bitmap sets the size and origin of the entity it
 * is attached to. Third, what a collision test against a box leaves in the shared scratch objects
 * CV::point and CV::rect.
 */
#include <gtest/gtest.h>

#include "MaskFixtures.hpp"
#include "corvel/masks/Hitbox.hpp"
#include "corvel/masks/Pixelmask.hpp"
#include "rt/Error.hpp"

namespace corvel {
namespace {

using masks::Pixelmask;

class PixelmaskTest : public ::testing::Test {
 protected:
};

// Runs attempt and passes only if it throws an rt::Error carrying the Pixelmask source message; a
// normal return is recorded as a failure.
void expectInvalid(const std::function<void()>& attempt) {
  try {
    attempt();
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Invalid Pixelmask source image.");
  }
}

TEST_F(PixelmaskTest, SourcesMustBeBitmaps) {
  expectInvalid([] { Pixelmask m("graphics/no-such-image.png"); });
  expectInvalid([] { Pixelmask m{std::shared_ptr<plinth::display::BitmapData>()}; });
  Pixelmask m(testing::opaqueBitmap(2, 2));
  expectInvalid([&] { m.set_data(nullptr); });
}

TEST_F(PixelmaskTest, TheBitmapSizesTheParent) {
  testing::MaskWorld w;
  // A 6×4 bitmap with offset (2, 3) gives the entity width 6 and height 4, and originX -2, the
  // negated x offset.
  auto m = w.at(0, 0, std::make_shared<Pixelmask>(testing::opaqueBitmap(6, 4), 2, 3));
  Entity& e = *w.entities.back();
  EXPECT_EQ(e.width, 6);
  EXPECT_EQ(e.height, 4);
  EXPECT_EQ(e.originX, -2);
  // Replacing the bitmap resizes the attached entity at once, and threshold keeps its value of 1.
  m->set_data(testing::opaqueBitmap(8, 9));
  EXPECT_EQ(e.width, 8);
  EXPECT_EQ(e.height, 9);
  EXPECT_EQ(m->threshold, 1);
}

TEST_F(PixelmaskTest, BoxesNeverCollideButLeaveTheGeometryInTheScratchObjects) {
  testing::MaskWorld w;
  auto m = w.at(5, 6, std::make_shared<Pixelmask>(testing::opaqueBitmap(10, 10), 1, 1));
  auto box = w.at(7, 8, std::make_shared<masks::Hitbox>(3, 4, 1, 2));
  // Worked: the mask entity at (5, 6) with offset 1 puts the point at (6, 7). The Hitbox at (7, 8)
  // with offsets (1, 2) puts the rect at (8, 10) with width 3. collide returns false but leaves
  // both values behind.
  EXPECT_FALSE(m->collide(*box));
  EXPECT_EQ(CV::point->x, 6);
  EXPECT_EQ(CV::point->y, 7);
  EXPECT_EQ(CV::rect->x, 8);
  EXPECT_EQ(CV::rect->y, 10);
  EXPECT_EQ(CV::rect->width, 3);
  // Each collide call overwrites the scratch rect, which now holds x 4 for this plain entity.
  EXPECT_FALSE(m->collide(*w.plain(5, 5, 4, 4, 1, 1)));
  EXPECT_EQ(CV::rect->x, 4);
}

}  // namespace
}  // namespace corvel
