#include <gtest/gtest.h>

#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Graphics.hpp"
#include "plinth/display/Tilesheet.hpp"
#include "plinth/geom/Rectangle.hpp"

namespace plinth::display {
namespace {

// Records of 11 floats (flags 28), the first float numbering the record.
std::vector<double> records(int count, double first = 1) {
  std::vector<double> data;
  for (int i = 0; i < count; ++i) {
    std::vector<double> record = {first + i, 0, 0, 1, 0, 0, 1, 1, 1, 1, 1};
    data.insert(data.end(), record.begin(), record.end());
  }
  return data;
}

class TilesheetTest : public ::testing::Test {
 protected:
  void SetUp() override { sheet->addTileRect(geom::Rectangle(0, 0, 2, 2)); }
  const Graphics::DrawTiles& batch(size_t i) const {
    size_t seen = 0;
    for (const auto& command : graphics.commands())
      if (const auto* b = std::get_if<Graphics::DrawTiles>(&command))
        if (seen++ == i) return *b;
    throw std::out_of_range("no such batch");
  }

  std::shared_ptr<Tilesheet> sheet = std::make_shared<Tilesheet>(std::make_shared<BitmapData>(2, 2));
  Graphics graphics;
};

TEST_F(TilesheetTest, HandedOverListsAreTheBatchesOwnAndComeBackAfterAClear) {
  std::vector<double> data = records(2);
  data.resize(data.size() + 3);  // stale floats past the count
  const double* first = data.data();
  sheet->handOverTiles(graphics, data, false, 28, 25);  // two records and a cut one
  EXPECT_EQ(batch(0).data.data(), first);
  EXPECT_EQ(batch(0).data, records(2));
  EXPECT_TRUE(data.empty());  // nothing dropped yet to give back

  data = records(1, 7);
  graphics.clear();
  sheet->handOverTiles(graphics, data, true, 28, 11);
  EXPECT_EQ(data.data(), first);  // the list the clear dropped
  EXPECT_EQ(batch(0).data, records(1, 7));
  EXPECT_TRUE(batch(0).smooth);
}

TEST_F(TilesheetTest, AClearedListIsPickedByTheRoomItHas) {
  for (int count : {1, 20, 100}) sheet->drawTiles(graphics, records(count), false, 28);
  std::vector<const double*> lists;
  for (size_t i = 0; i < 3; ++i) lists.push_back(batch(i).data.data());
  graphics.clear();
  struct Case {
    size_t wanted;
    size_t list;  // by its batch
  };
  // The smallest with room, else the largest; each list is handed out once.
  for (const Case& c : std::vector<Case>{{200, 1}, {5000, 2}, {5000, 0}}) {
    SCOPED_TRACE(c.wanted);
    EXPECT_EQ(graphics.takeTileList(c.wanted).data(), lists[c.list]);
  }
  EXPECT_TRUE(graphics.takeTileList(1).empty());
}

TEST_F(TilesheetTest, CopiesGoIntoListsAClearDropped) {
  std::vector<double> data = records(3);
  sheet->drawTiles(graphics, data, false, 28);
  const double* kept = batch(0).data.data();
  EXPECT_NE(kept, data.data());
  graphics.clear();
  sheet->drawTiles(graphics, records(2, 5), false, 28);
  EXPECT_EQ(batch(0).data.data(), kept);
  EXPECT_EQ(batch(0).data, records(2, 5));
  // A second clear frees what the first left and nothing took.
  graphics.clear();
  graphics.clear();
  EXPECT_TRUE(graphics.takeTileList(1).empty());
}

}  // namespace
}  // namespace plinth::display
