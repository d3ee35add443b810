/*
 * Tests Graphic defaults, pause and resume, and by-name member access in the default (property)
 * and Plain modes. CountingGraphic counts calls to two overridden accessors to show which mode
 * used them. The Graphiclist tests use RecordingGraphic children that share one Journal, each
 * logging "draw:label@layer" and keeping the last point it was drawn at.
 */
#include <gtest/gtest.h>

#include "SceneFixtures.hpp"
#include "corvel/Graphic.hpp"
#include "corvel/graphics/Graphiclist.hpp"
#include "rt/Error.hpp"

namespace corvel {
namespace {

using testing::Journal;
using testing::RecordingGraphic;

// Counts accessor calls, to tell the property mode from the plain one.
class CountingGraphic : public Graphic {
 public:
  double set_x(double value) override {
    ++setXCalls;
    return Graphic::set_x(value);
  }
  bool get_visible() const override {
    ++getVisibleCalls;
    return Graphic::get_visible();
  }
  int setXCalls = 0;
  // The counter is mutable because get_visible is const.
  mutable int getVisibleCalls = 0;
};

TEST(GraphicTest, NewGraphicDefaults) {
  Graphic g;
  EXPECT_FALSE(g.active);
  EXPECT_TRUE(g.get_visible());
  EXPECT_EQ(g.x, 0);
  EXPECT_EQ(g.y, 0);
  EXPECT_TRUE(g.relative);
  EXPECT_FALSE(g.blit);
  EXPECT_EQ(g.scrollX, 1);
  EXPECT_EQ(g.scrollY, 1);
}

TEST(GraphicTest, PauseThenResumeLeavesItActive) {
  for (bool before : {false, true}) {
    Graphic g;
    g.active = before;
    // pause always clears active and resume always sets it, whatever it was before.
    g.pause();
    EXPECT_FALSE(g.active);
    g.resume();
    EXPECT_TRUE(g.active);
  }
}

TEST(GraphicTest, MembersByNameUseAccessorsInPropertyMode) {
  CountingGraphic g;
  // The default-mode write calls set_x, while the Plain write sets x without calling it.
  rt::setField(g, "x", rt::Value(4.0));
  EXPECT_EQ(g.setXCalls, 1);
  rt::setField(g, "x", rt::Value(6.0), rt::Access::Plain);
  EXPECT_EQ(g.setXCalls, 1);
  EXPECT_EQ(g.x, 6.0);

  // Both reads call get_visible, so "visible" goes through the accessor even in Plain mode.
  rt::getField(g, "visible");
  rt::getField(g, "visible", rt::Access::Plain);
  EXPECT_EQ(g.getVisibleCalls, 2);

  // Underscored names reach the raw fields without calling accessors. A loose graphic has a null
  // _entity.
  rt::setField(g, "_visible", rt::Value(false));
  EXPECT_FALSE(g._visible);
  EXPECT_EQ(g.getVisibleCalls, 2);
  EXPECT_TRUE(rt::getField(g, "_scroll").toBool());
  EXPECT_EQ(rt::getField(g, "_point").object(), g._point);
  EXPECT_TRUE(rt::getField(g, "_entity").isNull());
}

class GraphiclistTest : public ::testing::Test {
 protected:
  // Every child logs into the fixture's shared journal.
  std::shared_ptr<RecordingGraphic> child(const std::string& label) {
    return std::make_shared<RecordingGraphic>(journal, label);
  }
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

TEST_F(GraphiclistTest, ChildrenDrawAtOwnerPlusListOffset) {
  auto relative = child("r"), fixed = child("f");
  relative->x = 3;
  fixed->relative = false;
  graphics::Graphiclist list({relative, fixed});
  list.x = 10;
  list.y = 5;
  plinth::geom::Point point(100, 50), camera(0, 0);
  // The relative child receives the point plus the list offset, (100 + 10, 50 + 5). The
  // non-relative child receives 0.
  list.renderAtlas(1, point, camera);
  EXPECT_EQ(*journal, (Journal{"draw:r@1", "draw:f@1"}));
  EXPECT_EQ(relative->lastPoint.x, 110);  // the child adds its own offset when it draws
  EXPECT_EQ(relative->lastPoint.y, 55);
  EXPECT_EQ(fixed->lastPoint.x, 0);
}

TEST_F(GraphiclistTest, MixedRenderMethodsAreRefused) {
  auto tiles = child("t"), bitmap = child("b");
  bitmap->blit = true;
  graphics::Graphiclist list({tiles});
  try {
    // The child's blit flag differs from the list's, so add throws and the count stays 1. After
    // removeAll, a blit child is accepted and the list takes its blit flag.
    list.add(bitmap);
    FAIL() << "expected an error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.message(), "Can't add graphic objects with different render methods.");
  }
  EXPECT_EQ(list.get_count(), 1);
  list.removeAll();
  list.add(bitmap);
  EXPECT_TRUE(list.blit);
}

TEST_F(GraphiclistTest, RemoveTakesEveryOccurrence) {
  auto a = child("a"), b = child("b"), c = child("c");
  graphics::Graphiclist list({a, a, b});
  // a was added twice, and both copies go, leaving only b.
  list.remove(a);
  EXPECT_EQ(list.get_count(), 1);

  graphics::Graphiclist three({a, b, c});
  three.removeAt(5);  // 5 mod 3 = 2
  EXPECT_EQ(three.get_children(), (std::vector<std::shared_ptr<Graphic>>{a, b}));
  // A negative index here removes nothing, and the count stays 2.
  three.removeAt(-1);
  EXPECT_EQ(three.get_count(), 2);
  EXPECT_EQ(rt::getField(three, "count").toInt(), 2);
}

TEST_F(GraphiclistTest, ActiveFollowsTheChildren) {
  auto busy = child("busy"), idle = child("idle");
  busy->active = true;
  graphics::Graphiclist list({idle});
  EXPECT_FALSE(list.active);
  // The list is active while any child is active, and add(nullptr) returns null.
  list.add(busy);
  EXPECT_TRUE(list.active);
  list.remove(busy);
  EXPECT_FALSE(list.active);
  EXPECT_EQ(list.add(nullptr), nullptr);
}

}  // namespace
}  // namespace corvel
