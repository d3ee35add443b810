/*
 * Tests an Alarm driven through a Tweener: a fixed time step per update, the countdown, a single
 * firing, and reset starting a new countdown.
 */
#include <gtest/gtest.h>

#include "corvel/CV.hpp"
#include "corvel/Tweener.hpp"
#include "corvel/tweens/misc/Alarm.hpp"

using corvel::CV;
using corvel::TweenType;
using corvel::tweens::misc::Alarm;

namespace {

class AlarmTest : public ::testing::Test {
 protected:
  // Every updateTweens call advances tweens by 0.5, so a 2-second alarm needs four updates.
  void SetUp() override { CV::elapsed = 0.5; }
};

TEST_F(AlarmTest, FiresOnceWhenTheTimeIsUpAndResetRunsItAgain) {
  auto owner = std::make_shared<corvel::Tweener>();
  int fired = 0;
  std::vector<double> remainingAtFire;
  std::shared_ptr<Alarm> alarm;
  alarm = std::make_shared<Alarm>(2, [&](plinth::events::Event&) {
    ++fired;
    remainingAtFire.push_back(alarm->get_remaining());
  });
  owner->addTween(alarm, true);
  EXPECT_EQ(alarm->get_remaining(), 2);
  for (double remaining : {1.5, 1.0, 0.5}) {
    owner->updateTweens();
    EXPECT_EQ(alarm->get_remaining(), remaining);
    EXPECT_EQ(fired, 0);
  }
  // On the fourth update the last 0.5 runs out, so the callback runs once and sees 0 remaining.
  owner->updateTweens();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(remainingAtFire, std::vector<double>{0});
  owner->updateTweens();
  EXPECT_EQ(fired, 1);

  alarm->reset(3);
  EXPECT_TRUE(alarm->active);
  EXPECT_EQ(rt::getField(*alarm, "duration"), rt::Value(3.0));
  EXPECT_EQ(rt::getField(*alarm, "elapsed"), rt::Value(0.0));
  // After reset(3), five updates cover 2.5 of the 3 seconds and leave 0.5, so the sixth update
  // fires again.
  for (int i = 0; i < 5; ++i) owner->updateTweens();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(rt::getField(*alarm, "remaining"), rt::Value(0.5));
  owner->updateTweens();
  EXPECT_EQ(fired, 2);
}

TEST_F(AlarmTest, PropertiesAreReadOnlyByName) {
  Alarm alarm(1, nullptr, TweenType::Looping);
  EXPECT_ANY_THROW(rt::setField(alarm, "remaining", rt::Value(5.0)));
  EXPECT_EQ(alarm.get_duration(), 1);
}

}  // namespace
