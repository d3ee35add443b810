/*
 * Tests MultiVarTween, which moves several numeric fields of one object toward target values
 * together. tween reads field names and targets from a record and stores names, start values and
 * ranges in parallel lists, and each update writes every field for the current step. Errors are
 * captured as text to check what is refused and what state remains after the refusal. One test
 * re-targets the tween from inside a setter during a step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/tweens/misc/MultiVarTween.hpp"
#include "corvel/utils/Ease.hpp"
#include "support/ErrorText.hpp"

using corvel::CV;
using corvel::tweens::misc::MultiVarTween;
using testing_support::errorText;

namespace {

// A record whose fields keep the listed order, which the tests rely on for _vars and for the write
// order.
std::shared_ptr<rt::Record> record(std::initializer_list<rt::FieldMap::Entry> entries) {
  auto r = std::make_shared<rt::Record>();
  r->fields = rt::FieldMap(entries);
  return r;
}

class MultiVarTweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CV::initStatics();
    // Each update advances by 0.5 of a duration of 1, so one update lands halfway and a second one
    // finishes.
    CV::elapsed = 0.5;
  }
  // Resets the static elapsed time so later tests do not inherit 0.5.
  void TearDown() override { CV::initStatics(); }
};

TEST_F(MultiVarTweenTest, FieldsMoveTogetherInTheRecordsOrderAndAreWrittenLastFirst) {
  auto object = record({{"x", 0.0}, {"y", 0.0}});
  auto t = std::make_shared<MultiVarTween>();
  // Ranges are target minus start: 100 - 0 and 50 - 0.
  t->tween(object, rt::Value(record({{"x", 100.0}, {"y", 50.0}})), 1);
  EXPECT_EQ(t->_vars, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(t->_range, (std::vector<double>{100, 50}));
  // Each step writes y before x: the field written first lands first in the record.
  object->fields = rt::FieldMap();
  t->update();
  std::vector<std::string> order;
  for (const auto& [name, value] : object->fields) order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"y", "x"}));
  EXPECT_EQ(object->fields["x"], rt::Value(50.0));
  EXPECT_EQ(object->fields["y"], rt::Value(25.0));
  t->update();
  EXPECT_EQ(object->fields["x"], rt::Value(100.0));
  EXPECT_EQ(object->fields["y"], rt::Value(50.0));
}

TEST_F(MultiVarTweenTest, EachFieldRunsFromItsOwnStart) {
  auto object = record({{"x", 10.0}, {"y", -20.0}});
  auto t = std::make_shared<MultiVarTween>();
  t->tween(object, rt::Value(record({{"x", 30.0}, {"y", 20.0}})), 1);
  EXPECT_EQ(t->_start, (std::vector<double>{10, -20}));
  t->update();
  // Halfway from 10 over a range of 20 is 20, and from -20 over a range of 40 is 0.
  EXPECT_EQ(object->fields["x"], rt::Value(20.0));
  EXPECT_EQ(object->fields["y"], rt::Value(0.0));
}

TEST_F(MultiVarTweenTest, ValuesThatAreNotAnObjectAreRefusedAfterTheListsAreEmptied) {
  auto t = std::make_shared<MultiVarTween>();
  t->tween(record({{"x", 0.0}}), rt::Value(record({{"x", 1.0}})), 1);
  // The lists are emptied and the new duration and ease are stored before the value is refused, so
  // the old fields are gone and no new ones replace them.
  EXPECT_EQ(errorText([&] { t->tween(nullptr, rt::Value(3), 2, corvel::utils::Ease::quadIn); }),
            "Unsupported MultiVar properties container - use Object containing key/value pairs.");
  EXPECT_TRUE(t->_vars.empty());
  EXPECT_TRUE(t->_start.empty());
  EXPECT_EQ(t->_target, 2);
  EXPECT_TRUE(t->_ease);
}

TEST_F(MultiVarTweenTest, ANonNumericFieldStopsTheListAtThePairsBeforeIt) {
  // NaN as a start value counts as non-numeric; the pair before it is kept and the tween is left
  // inactive.
  auto object = record({{"a", 1.0}, {"bad", std::numeric_limits<double>::quiet_NaN()}, {"c", 2.0}});
  auto t = std::make_shared<MultiVarTween>();
  EXPECT_EQ(errorText([&] {
              t->tween(object, rt::Value(record({{"a", 3.0}, {"bad", 1.0}, {"c", 4.0}})), 1);
            }),
            "The property \"bad\" is not numeric.");
  EXPECT_EQ(t->_vars, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(t->active);
}

TEST_F(MultiVarTweenTest, WithoutAnObjectStartsAreZeroAndNothingIsWritten) {
  auto t = std::make_shared<MultiVarTween>();
  // With no object every start is 0, and the empty value for y gives a range of 0; two updates
  // still finish the tween with nothing to write into.
  t->tween(nullptr, rt::Value(record({{"x", 8}, {"y", rt::Value()}})), 1);
  EXPECT_EQ(t->_start, (std::vector<double>{0, 0}));
  EXPECT_EQ(t->_range, (std::vector<double>{8, 0}));
  t->update();
  t->update();
  EXPECT_TRUE(t->_finish);
}

// An entity whose y setter re-targets the tween while the step is writing.
class RetargetingEntity : public corvel::Entity {
 public:
  std::function<void()> onSetY;
  double set_y(double value) override {
    if (onSetY) onSetY();
    return corvel::Entity::set_y(value);
  }
};

TEST_F(MultiVarTweenTest, ASetterThatRetargetsTheTweenMidStepEndsTheStepSafely) {
  auto e = std::make_shared<RetargetingEntity>();
  auto t = std::make_shared<MultiVarTween>();
  t->tween(e, rt::Value(record({{"x", 10.0}, {"y", 10.0}})), 1);
  // Re-targeting with an empty record while y is being written empties the lists; because y is
  // written before x, the step must stop there without reading the emptied lists, which leaves x
  // at 0.
  e->onSetY = [&] { t->tween(e, rt::Value(record({})), 1); };
  t->update();
  EXPECT_TRUE(t->_vars.empty());
  EXPECT_EQ(e->get_x(), 0);
}

}  // namespace
