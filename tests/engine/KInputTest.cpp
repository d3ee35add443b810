/*
 * Drives the static KInput layer through InputFixture's simulated keys, mouse button, pointer and
 * touches, and checks what it reports. With tracking on, the press and release queries for one
 * action share a single remembered state. endFrame keeps that state and define resets it. The drag
 * tests call draggableRect once per step after setting the pointer and button. KInput::dragged and
 * dragHover carry the drag state between those calls. The instance tests check that a KInput
 * object forwards touch and mouse events to its function fields until removed() takes the touch
 * ones off.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFixture.hpp"
#include "corvel/Screen.hpp"
#include "corvel/utils/Key.hpp"
#include "engine/KEntity.hpp"
#include "engine/KInput.hpp"
#include "rt/Int32.hpp"
#include "rt/Object.hpp"
#include "support/ErrorText.hpp"

namespace {

using corvel::utils::Key;
using engine::KInput;
using Log = std::vector<std::string>;

class KInputTest : public engine::testing::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    // Each test starts with "jump" bound to SPACE, so its remembered state starts fresh.
    KInput::define("jump", {Key::SPACE});
  }
  int presses = 0;
  int releases = 0;
  // With track on, KInput remembers what it reported, so one edge fires the callback once. With
  // track off, the memory is not updated.
  void askPressed(bool track = true) {
    KInput::onKeyPressed(
        "jump", [this] { ++presses; }, track);
  }
  void askReleased(bool track = true) {
    KInput::onKeyReleased(
        "jump", [this] { ++releases; }, track);
  }
};

TEST_F(KInputTest, AKeyHeldWhenDefinedFiresOnceAndAgainAfterARelease) {
  key(true, Key::SPACE);
  // Defining the action while SPACE is already down still lets the first tracked query report a
  // press.
  KInput::define("jump", {Key::SPACE});
  askPressed();
  EXPECT_EQ(presses, 1);
  for (int frame = 0; frame < 3; ++frame) {
    endFrame();
    // While the key is held, the tracked query stays silent from frame to frame because the memory
    // already says down.
    askPressed();
  }
  EXPECT_EQ(presses, 1);

  key(false, Key::SPACE);
  askPressed();
  key(true, Key::SPACE);
  // Asking while the key is up stored up, so pressing again counts as a new press (2).
  askPressed();
  EXPECT_EQ(presses, 2);

  // Redefining forgets the held state.
  KInput::define("jump", {Key::SPACE});
  // Redefining "jump" dropped the memory, so the still-held key counts as a fresh press (3).
  askPressed();
  EXPECT_EQ(presses, 3);
}

TEST_F(KInputTest, WithoutTrackingTheSameEdgeFiresAtEveryCall) {
  key(true, Key::SPACE);
  askPressed(false);
  askPressed(false);
  askPressed(false);
  EXPECT_EQ(presses, 3);
  askPressed(true);
  // The tracked call stored down, so this untracked call no longer fires. Without tracking the
  // memory is still compared against, just never written.
  askPressed(false);
  EXPECT_EQ(presses, 4);
}

TEST_F(KInputTest, ReleaseIsReportedAgainstTheMemoryItShares) {
  key(true, Key::SPACE);
  askPressed();
  key(false, Key::SPACE);
  // The earlier press query stored down, so this release query sees the up edge against that same
  // memory.
  askReleased();
  EXPECT_EQ(releases, 1);

  // Asking both in one frame: the press question writes "up" first, so the release goes unseen.
  key(true, Key::SPACE);
  askPressed();
  key(false, Key::SPACE);
  // With the key up, this press query writes up into the shared memory. The release query just
  // after it finds no change to report.
  askPressed();
  askReleased();
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(presses, 2);
}

TEST_F(KInputTest, NamedQueriesAndButtonMirrorsFollowTheEngineInput) {
  key(true, Key::SPACE);
  EXPECT_TRUE(KInput::check("jump"));
  EXPECT_TRUE(KInput::pressed("jump"));
  EXPECT_FALSE(KInput::released("jump"));
  // An action name that was never defined answers false and does not fail.
  EXPECT_FALSE(KInput::check("never defined"));

  button(true);
  EXPECT_TRUE(KInput::get_mouseDown());
  EXPECT_TRUE(KInput::get_mousePressed());
  // The same value can be read by name through the runtime's static class info.
  EXPECT_TRUE(KInput::staticClassInfo().getStatic("mouseDown").toBool());
  endFrame();
  button(false);
  EXPECT_FALSE(KInput::get_mouseDown());
  EXPECT_TRUE(KInput::get_mouseUp());
  EXPECT_TRUE(KInput::get_mouseReleased());
  // androidMenu is a static constant that can also be read by name.
  EXPECT_EQ(KInput::staticClassInfo().getStatic("androidMenu").toInt(), 16777234);
}

TEST_F(KInputTest, MousePositionSubtractsTheEngineOffsetOverTheScreenScale) {
  // Fractional pointer coordinates are truncated, so 101.9 gives 101.
  pointer(101.9, 40.2);
  EXPECT_EQ(KInput::get_mouseX(), 101);
  EXPECT_EQ(KInput::get_mouseY(), 40);

  // Only the offset is scaled; the screen's integer mouse is taken as it is.
  corvel::CV::screen->scaleX = 2;
  corvel::CV::screen->scaleY = 4;
  // The engine offset is divided by the screen scale before it is subtracted: 25 / 2 = 12.5 and
  // −10 / 4 = −2.5.
  corvel::CV::engine->x = 25;
  corvel::CV::engine->y = -10;
  EXPECT_EQ(corvel::CV::screen->get_mouseX(), 101);
  EXPECT_EQ(corvel::CV::screen->get_mouseY(), 40);
  EXPECT_EQ(KInput::get_mouseX(), 88);  // trunc(101 - 12.5)
  EXPECT_EQ(KInput::get_mouseY(), 42);  // trunc(40 + 2.5)
}

// Each step makes one draggableRect call for a 20×20 rectangle at the box's current position. It
// logs hover changes and collects the drag deltas. Because an onDrag callback is given, the box
// itself does not move.
class DragTest : public KInputTest {
 protected:
  std::shared_ptr<engine::KEntity> box = std::make_shared<engine::KEntity>(100, 100);
  Log log;
  std::vector<std::pair<double, double>> moves;
  void step() {
    KInput::draggableRect(
        box, box->x, box->y, 20, 20, [this](double dx, double dy) { moves.emplace_back(dx, dy); },
        [this] { log.push_back("over"); }, [this] { log.push_back("out"); });
  }
};

TEST_F(DragTest, ADragStartsAtZeroAndFollowsThePointer) {
  pointer(105, 105);
  // Hovering alone reports over but starts no drag.
  step();
  EXPECT_EQ(log, Log{"over"});
  EXPECT_TRUE(moves.empty());
  button(true);
  // Pressing over the box starts the drag with a zero delta and records the box as
  // KInput::dragged.
  step();
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0], std::make_pair(0.0, 0.0));
  EXPECT_EQ(KInput::dragged, box);

  pointer(108, 103);
  // A delta is the pointer movement since the previous step: (108 − 105, 103 − 105).
  step();
  EXPECT_EQ(moves.back(), std::make_pair(3.0, -2.0));

  button(false);
  // Releasing over the box ends the drag without producing another delta.
  step();
  EXPECT_EQ(KInput::dragged, nullptr);
  EXPECT_EQ(moves.size(), 2u);
}

TEST_F(DragTest, AReleaseOutsideKeepsTheDragUntilThePointerIsBackOver) {
  pointer(105, 105);
  step();
  button(true);
  step();
  pointer(300, 300);  // faster than the box follows
  // The pointer is outside the rectangle, so out fires, yet the drag goes on with the full 195,
  // 195 delta.
  step();
  EXPECT_EQ(log, (Log{"over", "out"}));
  EXPECT_EQ(moves.back(), std::make_pair(195.0, 195.0));
  button(false);
  pointer(310, 300);
  // After a release away from the box, the drag is still held and reports this step's movement,
  // 310 − 300.
  step();
  EXPECT_EQ(KInput::dragged, box);
  EXPECT_EQ(moves.back(), std::make_pair(10.0, 0.0));

  pointer(105, 105);
  // Back over the box, over fires and the released button now ends the drag.
  step();
  EXPECT_EQ(log, (Log{"over", "out", "over"}));
  EXPECT_EQ(KInput::dragged, nullptr);
}

TEST_F(DragTest, WithoutOnDragTheTargetMovesByNameAndOthersWait) {
  auto other = std::make_shared<engine::KEntity>(100, 100);
  int otherOvers = 0;
  pointer(105, 105);
  button(true);
  KInput::draggableRect(box, 100, 100, 20, 20);
  // The first call starts the drag at zero. The second call, with no movement, leaves the box in
  // place.
  KInput::draggableRect(box, 100, 100, 20, 20);
  pointer(112, 109);
  // While box is being dragged, another target gets no over callback.
  KInput::draggableRect(other, 100, 100, 20, 20, nullptr, [&] { ++otherOvers; });
  // Without onDrag, the box's x and y move by the pointer's 7, 4 since the last call: 100 + 7 and
  // 100 + 4.
  KInput::draggableRect(box, 100, 100, 20, 20);
  EXPECT_EQ(box->x, 107);
  EXPECT_EQ(box->y, 104);
  EXPECT_EQ(otherOvers, 0);

  // resetDraggable clears both the dragged target and the hover target.
  KInput::resetDraggable();
  EXPECT_EQ(KInput::dragged, nullptr);
  EXPECT_EQ(KInput::dragHover, nullptr);
  auto plain = std::make_shared<rt::Record>();
  // A plain record given no onDrag fails with the runtime's null-function error.
  EXPECT_EQ(testing_support::errorText([&] { KInput::draggableRect(plain, 100, 100, 20, 20); }),
            rt::kNullFunctionPointer);
}

class KInputInstanceTest : public engine::testing::InputFixture {
 protected:
  // These tests run with the fixture's touch support turned on. The later test without it sees no
  // touch listeners added.
  KInputInstanceTest() { touch_ = true; }
};

TEST_F(KInputInstanceTest, TouchAndMouseEventsReachTheFunctionFields) {
  // With touch support, constructing the instance sets KInput::touchable and puts Multitouch into
  // touch-point mode.
  auto input = std::make_shared<KInput>(true, false, true);
  EXPECT_TRUE(KInput::touchable);
  EXPECT_EQ(plinth::ui::Multitouch::inputMode, plinth::ui::MultitouchInputMode::TOUCH_POINT);
  Log log;
  input->onTouchStart = [&](double x, double y, int32_t id) {
    log.push_back("start " + rt::formatReal(x) + " " + rt::formatReal(y) + " " + std::to_string(id));
  };
  input->onTouchEnd = [&](double, double, int32_t id) { log.push_back("end " + std::to_string(id)); };
  input->onMouseDown = [&](double x, double y) {
    log.push_back("down " + rt::formatReal(x) + " " + rt::formatReal(y));
  };
  touch(plinth::events::TouchEvent::TOUCH_BEGIN, 12.5, 34, 3);
  touch(plinth::events::TouchEvent::TOUCH_MOVE, 13, 34, 3);  // default does nothing
  touch(plinth::events::TouchEvent::TOUCH_END, 13, 34, 3);
  pointer(7, 8);
  button(true);
  EXPECT_EQ(log, (Log{"start 12.5 34 3", "end 3", "down 7 8"}));

  // Removal takes the touch listeners off and leaves the mouse ones.
  input->removed();
  log.clear();
  touch(plinth::events::TouchEvent::TOUCH_BEGIN, 1, 1, 0);
  button(false);
  button(true);
  EXPECT_EQ(log, Log{"down 7 8"});

  // A listener that outlives its instance does nothing.
  input.reset();
  button(true);
}

TEST_F(KInputTest, WithoutTouchSupportNoTouchListenerIsAdded) {
  // touchable is set beforehand so the test shows that construction turns it off when touch is
  // unsupported.
  KInput::touchable = true;
  auto input = std::make_shared<KInput>();
  EXPECT_FALSE(KInput::touchable);
  int touches = 0;
  input->onTouchStart = [&](double, double, int32_t) { ++touches; };
  input->onMouseDown = [&](double, double) { ++touches; };
  touch(plinth::events::TouchEvent::TOUCH_BEGIN, 1, 1);
  button(true);
  // Neither field was called. The default-constructed instance did not forward this mouse press
  // either.
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(plinth::ui::Multitouch::inputMode, plinth::ui::MultitouchInputMode::NONE);
}

}  // namespace
