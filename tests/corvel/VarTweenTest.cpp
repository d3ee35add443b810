/*
 * Tests VarTween, which eases one numeric field from the value read when tween is called to a
 * target. The field may be an Entity property written through its virtual setter or an rt::Record
 * field. MultiVarTween, which does the same for several fields, appears in the last test. With
 * CV::elapsed fixed at 0.25, a 1-second tween takes four updates. The tests cover the start value,
 * errors for missing objects and non-numeric fields, zero duration and freeing an Entity that
 * tweens itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/tweens/misc/MultiVarTween.hpp"
#include "corvel/tweens/misc/VarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "support/ErrorText.hpp"

using corvel::CV;
using corvel::Entity;
using corvel::TweenType;
using corvel::tweens::misc::MultiVarTween;
using corvel::tweens::misc::VarTween;
using testing_support::errorText;

namespace {

// Records every write that reaches the setter.
class WatchedEntity : public Entity {
 public:
  // Each value passed to set_x, in order, so the tests see every step's write.
  std::vector<double> writes;
  double set_x(double value) override {
    writes.push_back(value);
    return Entity::set_x(value);
  }
};

class VarTweenTest : public ::testing::Test {
 protected:
  void SetUp() override { CV::elapsed = 0.25; }
};

TEST_F(VarTweenTest, MovesAnEntitysXThroughItsSetterAndEndsExactlyOnTheTarget) {
  auto e = std::make_shared<WatchedEntity>();
  e->set_x(10);
  e->writes.clear();
  auto t = std::make_shared<VarTween>();
  std::vector<double> seenOnUpdate, seenOnFinish;
  t->addEventListener("update", [&](plinth::events::Event&) { seenOnUpdate.push_back(e->get_x()); });
  t->addEventListener("finish", [&](plinth::events::Event&) { seenOnFinish.push_back(e->get_x()); });
  e->addTween(t);
  // Start 10 and target 30 give a range of 20, so four quarter steps write 15, 20, 25 and 30,
  // ending exactly on the target.
  t->tween(e, "x", 30, 1);
  EXPECT_TRUE(t->active);
  EXPECT_EQ(t->_start, 10);
  EXPECT_EQ(t->_range, 20);
  for (int i = 0; i < 4; ++i) e->updateTweens();
  EXPECT_EQ(e->writes, (std::vector<double>{15, 20, 25, 30}));
  // Each "update" is sent before that step's write.
  EXPECT_EQ(seenOnUpdate, (std::vector<double>{10, 15, 20, 25}));
  EXPECT_EQ(seenOnFinish, (std::vector<double>{30}));
  EXPECT_FALSE(t->active);
}

TEST_F(VarTweenTest, StartIsReadWhenTweenIsCalled) {
  auto e = std::make_shared<Entity>(10);
  auto t = std::make_shared<VarTween>(nullptr, TweenType::Persist);
  // The start is read here, so the later set_x(1000) is overwritten. quadIn at 0.25 gives 0.0625,
  // so x becomes 10 + 20 × 0.0625 = 11.25.
  t->tween(e, "x", 30, 1, corvel::utils::Ease::quadIn);
  e->set_x(1000);
  t->update();
  EXPECT_EQ(e->get_x(), 10 + 20 * 0.0625);
  // Tweening again restarts from the current value.
  t->tween(e, "x", 0, 0.5);
  EXPECT_EQ(t->_time, 0);
  t->update();
  EXPECT_EQ(e->get_x(), 11.25 * 0.5);
}

TEST_F(VarTweenTest, RecordFieldThatIsMissingOrNoneRunsFromZero) {
  auto r = std::make_shared<rt::Record>();
  r->fields["none"] = rt::Value();
  for (const char* field : {"missing", "none"}) {
    auto t = std::make_shared<VarTween>();
    // A missing field and one holding no value both start from 0. A quarter step toward 4 then
    // writes 1.0.
    t->tween(r, field, 4, 1);
    EXPECT_EQ(t->_start, 0) << field;
    t->update();
    EXPECT_EQ(r->fields[field], rt::Value(1.0)) << field;
  }
}

TEST_F(VarTweenTest, NoObjectIsRefusedAfterObjectAndEaseAreReplaced) {
  auto t = std::make_shared<VarTween>();
  t->tween(std::make_shared<Entity>(), "x", 1, 1);
  // The call fails with no object, yet the object and ease are already replaced, while property
  // and target keep their old values.
  EXPECT_EQ(errorText([&] { t->tween(nullptr, "y", 1, 2, corvel::utils::Ease::quadIn); }),
            "A valid object was not passed.");
  EXPECT_EQ(t->_object.lock(), nullptr);
  EXPECT_TRUE(t->_ease);
  EXPECT_EQ(t->_property, "x");
  EXPECT_EQ(t->_target, 1);
  EXPECT_EQ(rt::getField(*t, "_property"), rt::Value("x"));
}

TEST_F(VarTweenTest, FieldsThatAreNotNumbersAreRefusedAndTheTweenIsNotStarted) {
  auto r = std::make_shared<rt::Record>();
  r->fields["x"] = std::numeric_limits<double>::quiet_NaN();
  r->fields["label"] = "ten";
  r->fields["child"] = std::make_shared<rt::Record>();
  const std::pair<const char*, const char*> cases[] = {
      {"x", "The property \"x\" is not numeric."},
      {"label", "The property \"label\" is not numeric."},
      {"child", "The property \"child\" is not numeric."},
  };
  for (const auto& [field, message] : cases) {
    auto t = std::make_shared<VarTween>();
    // NaN, a string and a record are each refused with the field's name in the message, and the
    // tween stays inactive.
    EXPECT_EQ(errorText([&, f = field] { t->tween(r, f, 1, 1); }), message);
    EXPECT_FALSE(t->active);
  }
}

TEST_F(VarTweenTest, ZeroDurationFinishesAtOnceWithoutWriting) {
  auto e = std::make_shared<Entity>(5);
  int finished = 0;
  auto t = std::make_shared<VarTween>([&](plinth::events::Event&) { ++finished; });
  // With zero duration the finish callback runs once at once, and x is never written.
  t->tween(e, "x", 30, 0);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->active);
  EXPECT_EQ(e->get_x(), 5);
}

TEST_F(VarTweenTest, AnEntityMovingItselfIsFreedWithItsLastOutsideReference) {
  auto e = std::make_shared<Entity>();
  auto one = std::make_shared<VarTween>();
  auto many = std::make_shared<MultiVarTween>();
  e->addTween(one);
  e->addTween(many);
  one->tween(e, "x", 30, 1);
  auto values = std::make_shared<rt::Record>();
  values->fields["y"] = 40.0;
  // One step of 0.25 moves x from 0 toward 30 by 7.5 and y from 0 toward 40 by 10.
  many->tween(e, rt::Value(values), 1);
  e->updateTweens();
  EXPECT_EQ(e->get_x(), 7.5);
  EXPECT_EQ(e->get_y(), 10);
  std::weak_ptr<Entity> watched = e;
  std::weak_ptr<VarTween> watchedTween = one;
  // Dropping the outside references frees both the Entity and its tweens, so their links to each
  // other do not keep them alive.
  e.reset();
  one.reset();
  many.reset();
  EXPECT_TRUE(watched.expired());
  EXPECT_TRUE(watchedTween.expired());
}

}  // namespace
