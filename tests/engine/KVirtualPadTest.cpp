/*
 * Tests for the swipe pad, which listens to touch events and fires a direction callback when a
 * move goes past its threshold, seuil, measured from where the touch began. The fixture turns
 * touch support on before any pad is made, and makePad installs callbacks that log each direction,
 * with a question mark if its status was not yet set. The tests cover a direction latching across
 * moves, the strict threshold, touches without moves, removing the listeners, and a pad made
 * without touch support, whose handlers only trace.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFixture.hpp"
#include "engine/KVirtualPad.hpp"
#include "rt/Trace.hpp"

namespace {

using engine::KVirtualPad;
using plinth::events::TouchEvent;
using Log = std::vector<std::string>;

class KVirtualPadTest : public engine::testing::InputFixture {
 protected:
  // touch_ is set in the constructor, which runs before the fixture's SetUp and before any pad is
  // made.
  KVirtualPadTest() { touch_ = true; }

  std::shared_ptr<KVirtualPad> makePad(int32_t seuil = 50) {
    auto pad = std::make_shared<KVirtualPad>(seuil);
    // Each callback reads the statuses, which are set before it runs.
    pad->onLeft = [this, p = pad.get()] { log.push_back(p->isLeft() ? "left" : "left?"); };
    pad->onRight = [this, p = pad.get()] { log.push_back(p->isRight() ? "right" : "right?"); };
    pad->onUp = [this, p = pad.get()] { log.push_back(p->isUp() ? "up" : "up?"); };
    pad->onDown = [this, p = pad.get()] { log.push_back(p->isDown() ? "down" : "down?"); };
    return pad;
  }
  void begin(double x, double y) { touch(TouchEvent::TOUCH_BEGIN, x, y); }
  void move(double x, double y) { touch(TouchEvent::TOUCH_MOVE, x, y); }
  void end(double x, double y) { touch(TouchEvent::TOUCH_END, x, y); }

  Log log;
};

TEST_F(KVirtualPadTest, ASwipeFiresOnceAndLatchesUntilTheOppositeOrTheEnd) {
  auto pad = makePad();
  EXPECT_TRUE(pad->touchable);
  EXPECT_EQ(plinth::ui::Multitouch::inputMode, plinth::ui::MultitouchInputMode::TOUCH_POINT);
  begin(200, 200);
  EXPECT_TRUE(pad->Pressed());
  move(251, 200);
  move(300, 200);
  // At 251 the move is 51 past the start, beyond 50, so right fires; the further move to 300 does
  // not fire it again.
  EXPECT_EQ(log, Log{"right"});
  move(200, 200);  // back at the start: still right
  EXPECT_TRUE(pad->isRight());
  // 149 is 51 left of the start, so left fires and right is cleared.
  move(149, 200);
  EXPECT_EQ(log, (Log{"right", "left"}));
  EXPECT_FALSE(pad->isRight());
  EXPECT_TRUE(pad->isLeft());
  // Ending the touch clears every status and Pressed.
  end(149, 200);
  EXPECT_FALSE(pad->isLeft() || pad->isRight() || pad->isUp() || pad->isDown());
  EXPECT_FALSE(pad->Pressed());
}

TEST_F(KVirtualPadTest, TheThresholdIsStrict) {
  struct Case {
    int32_t seuil;
    double dx, dy;
    Log fired;
  };
  // A move of exactly 50 fires nothing, so it must exceed seuil; with seuil 0 any nonzero move
  // fires, even 0.5 up, while no move fires nothing. A diagonal past the threshold fires
  // horizontal first, then vertical, and negative dy is up.
  for (const Case& c :
       {Case{50, 50, -50, {}}, Case{50, -51, 51, {"left", "down"}}, Case{50, 60, -60, {"right", "up"}},
        Case{0, 1, 0, {"right"}}, Case{0, 0, -0.5, {"up"}}, Case{0, 0, 0, {}}}) {
    log.clear();
    auto pad = makePad(c.seuil);
    begin(100, 100);
    move(100 + c.dx, 100 + c.dy);
    end(100 + c.dx, 100 + c.dy);
    // Each pad is removed so its listeners stay silent during the next case.
    pad->removed();
    EXPECT_EQ(log, c.fired) << c.seuil << " " << c.dx << "," << c.dy;
  }
}

TEST_F(KVirtualPadTest, ATouchWithoutMovesFiresNothing) {
  auto pad = makePad();
  begin(10, 10);
  // The end position plays no part in direction; only moves fire callbacks.
  end(400, 10);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(pad->isRight());
}

TEST_F(KVirtualPadTest, RemovedTakesTheListenersOff) {
  auto pad = makePad();
  // After removed, touches reach no listener and Pressed stays false.
  pad->removed();
  begin(0, 0);
  move(100, 0);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(pad->Pressed());
}

class KVirtualPadNoTouchTest : public engine::testing::InputFixture {};

TEST_F(KVirtualPadNoTouchTest, WithoutTouchThePadIsInertAndItsHandlersTrace) {
  // Without touch support the pad does not react to touches: no callback, status or Pressed
  // changes.
  auto pad = std::make_shared<KVirtualPad>(30);
  EXPECT_FALSE(pad->touchable);
  EXPECT_EQ(pad->seuil, 30);
  bool fired = false;
  pad->onRight = [&] { fired = true; };
  touch(TouchEvent::TOUCH_BEGIN, 0, 0);
  touch(TouchEvent::TOUCH_MOVE, 100, 0);
  EXPECT_FALSE(fired || pad->isRight() || pad->Pressed());

  Log lines;
  auto previous = rt::setTraceHandler([&](const std::string& file, int line, const std::string& message) {
    lines.push_back(file + ":" + std::to_string(line) + ": " + message);
  });
  // Called directly, the handlers only trace the position and touch id; numbers print in shortest
  // form, so 1e21 appears as 1e+21.
  pad->onStart(12, 34, 0);
  pad->onMove(12.5, -3, 2);
  pad->onEnd(1e21, 0, 7);
  rt::setTraceHandler(previous);
  EXPECT_EQ(lines, (Log{"KVirtualPad:136: Start at 12 / 34 touchId : 0",
                        "KVirtualPad:139: Move at 12.5 / -3 touchId : 2",
                        "KVirtualPad:142: End at 1e+21 / 0 touchId : 7"}));
}

}  // namespace
