/*
 * Checks how the input hub turns keys, controller events and the pad's swipes into its slots and
 * the scene's global commands. frame() runs one hub update and then ends the frame, so a press is
 * an edge for one frame only; fired() folds every count into one string.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/KVirtualPad.hpp"
#include "game/GameFixture.hpp"
#include "game/managers/InputHub.hpp"
#include "game/managers/Playground.hpp"

namespace {

using game_testing::GameFixture;
using plinth::events::JoystickEvent;

// The play scene without the game's screens; records the global commands.
class CommandScene : public managers::Playground {
 public:
  CommandScene() : Playground(Bare{}) {}
  int styles = 0, resizes = 0;
  void swapStyle(std::optional<int32_t>) override { ++styles; }
  void resize() override { ++resizes; }
};

// Counts the menu and back commands instead of running them.
class RecordingHub : public managers::InputHub {
 public:
  using InputHub::InputHub;
  int menus = 0, backs = 0;
  void onMenu() override { ++menus; }
  void onBack() override { ++backs; }
};

class InputHubTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    scene = std::make_shared<CommandScene>();
    hub = std::make_shared<RecordingHub>(scene.get());
    scene->ctrl = hub;
    bindAll();
  }
  void TearDown() override {
    hub.reset();
    scene.reset();
    GameFixture::TearDown();
  }
  void bindAll() {
    hub->onAction = [this] { ++count["action"]; };
    hub->onUp = [this] { ++count["up"]; };
    hub->onDown = [this] { ++count["down"]; };
    hub->onLeft = [this] { ++count["left"]; };
    hub->onRight = [this] { ++count["right"]; };
  }
  void frame() {
    hub->update();
    endFrame();
  }
  // The slots and commands that fired, "name=count" in name order.
  std::string fired() const {
    std::string s;
    for (auto& [name, n] : count)
      if (n) s += name + "=" + std::to_string(n) + " ";
    if (scene->styles) s += "style=" + std::to_string(scene->styles) + " ";
    if (scene->resizes) s += "resize=" + std::to_string(scene->resizes) + " ";
    if (hub->backs) s += "back=" + std::to_string(hub->backs) + " ";
    if (hub->menus) s += "menu=" + std::to_string(hub->menus) + " ";
    return s;
  }

  std::shared_ptr<CommandScene> scene;
  std::shared_ptr<RecordingHub> hub;
  std::map<std::string, int> count;
};

TEST_F(InputHubTest, EachKeyPressedForOneFrame) {
  // Each row is held for one frame, released for one more, then checked. Down counts both its
  // press and its hold in the same frame, hence 2; the last two codes reach no slot through
  // update.
  const std::vector<std::pair<int32_t, std::string>> table = {
      {37, "left=1 "},
      {39, "right=1 "},
      {38, "up=1 "},
      {40, "down=2 "},  // goes down, and is held
      {32, "action=1 "},
      {67, "style=1 "},
      {70, "resize=1 "},
      {27, "resize=1 back=1 "},  // full screen and the back key
      {16777234, "menu=1 "},
      {80, ""},  // read only by the pause check
      {65, ""},
  };
  for (const auto& [code, expected] : table) {
    count.clear();
    scene->styles = scene->resizes = hub->backs = hub->menus = 0;
    keyDown(code);
    frame();
    keyUp(code);
    frame();
    EXPECT_EQ(fired(), expected) << "key " << code;
  }
}

// Over three held frames, action counts only its press, left counts each held frame (3), and down
// counts its press plus three holds (4).
TEST_F(InputHubTest, PressesFireOnceWhileHeldDirectionsEveryFrame) {
  keyDown(32);
  keyDown(37);
  keyDown(40);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(fired(), "action=1 down=4 left=3 ");
}

// Action runs before up in one update, and up is called through the slot as it stands then, so
// only the rebound slot is counted.
TEST_F(InputHubTest, SpaceAndUpTogetherCallBothSlotsAndARebindingCountsAtOnce) {
  hub->onAction = [this] {
    ++count["action"];
    hub->onUp = [this] { ++count["rebound up"]; };
  };
  keyDown(32);
  keyDown(38);
  frame();
  EXPECT_EQ(fired(), "action=1 rebound up=1 ");
}

TEST_F(InputHubTest, ResetLeavesSlotsThatDoNothing) {
  hub->reset();
  keyDown(32);
  keyDown(39);
  EXPECT_NO_THROW(frame());
  EXPECT_EQ(fired(), "");
}

// Buttons 0 and 2 both reach action, and a second held frame adds nothing; after two held frames,
// buttons 13 and 14 have fired left and right twice each.
TEST_F(InputHubTest, ControllerButtonsAndAxis) {
  joy(JoystickEvent::BUTTON_DOWN, 0);
  joy(JoystickEvent::BUTTON_DOWN, 2);
  frame();
  EXPECT_EQ(fired(), "action=2 ");
  frame();  // held buttons 0 to 2 do not repeat
  EXPECT_EQ(fired(), "action=2 ");

  count.clear();
  joy(JoystickEvent::BUTTON_DOWN, 14);
  joy(JoystickEvent::BUTTON_DOWN, 13);
  frame();
  frame();
  EXPECT_EQ(fired(), "left=2 right=2 ");
}

// Strictly beyond ±0.4 axeX keeps the value and fires one direction; at 0.4 it keeps the value and
// fires nothing; the dead zone reads 0. The 0.9 on the second axis fires no slot.
TEST_F(InputHubTest, AxisThresholdsAreStrictAndTheDeadZoneReadsZero) {
  const std::vector<std::tuple<double, double, std::string>> table = {
      {0.4, 0.4, ""}, {0.41, 0.41, "right=1 "}, {-0.41, -0.41, "left=1 "}, {0.1, 0.0, ""}, {-0.149, 0.0, ""},
  };
  for (const auto& [value, axeX, expected] : table) {
    count.clear();
    JoystickEvent e(JoystickEvent::AXIS_MOVE, 0, 0);
    e.axis = {value, 0.9};
    send(e);
    frame();
    EXPECT_DOUBLE_EQ(hub->axeX, axeX) << value;
    EXPECT_EQ(fired(), expected) << value;
  }
}

TEST_F(InputHubTest, NoControllerLeavesTheAxisAtZero) {
  hub->axeX = 0.7;
  frame();
  EXPECT_EQ(hub->axeX, 0);
  EXPECT_EQ(fired(), "");
}

// The pad calls the hub's slots as they stand, so a slot replaced after the pad was made is the
// one counted.
TEST_F(InputHubTest, ThePadsSwipesCallTheCurrentSlots) {
  hub->vstick->onUp();
  hub->onDown = [this] { ++count["new down"]; };
  hub->vstick->onDown();
  EXPECT_EQ(fired(), "new down=1 up=1 ");
}

// The pause is read every frame; everything else only while not paused.
TEST_F(InputHubTest, WhilePausedOnlyThePauseKeyIsRead) {
  // The space pressed during the pause is never seen; the update that reads the second pause
  // press, clearing Main::isPaused, also reads the held right once.
  keyDown(80);
  scene->update();
  endFrame();
  keyUp(80);
  EXPECT_TRUE(Main::isPaused);

  keyDown(32);  // pressed and released during the pause
  scene->update();
  endFrame();
  keyUp(32);
  keyDown(39);  // still held when the pause ends
  scene->update();
  endFrame();
  EXPECT_EQ(fired(), "");

  keyDown(80);
  scene->update();
  endFrame();
  EXPECT_FALSE(Main::isPaused);
  EXPECT_EQ(fired(), "right=1 ");
}

}  // namespace
