/*
 * Drives a zone's pointer checks frame by frame, then reads back the callbacks it fired and its
 * membership in KInput's hovered and pressed lists. Each frame moves the pointer, changes the
 * button only when it must, runs the owner's update, which checks its zones, and ends the frame;
 * the tests rely on that order. A parameterised table covers every pairing of starting state and
 * input. The other tests cover event sequences, borders, event-name matching, camera following,
 * unchecked zones, callbacks that clear zones, resizing and outline drawing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "InputFixture.hpp"
#include "corvel/graphics/atlas/AtlasData.hpp"
#include "corvel/graphics/atlas/AtlasRegion.hpp"
#include "engine/KEntity.hpp"
#include "engine/KImage.hpp"
#include "engine/KInput.hpp"
#include "engine/KP5.hpp"
#include "engine/Zone.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Tilesheet.hpp"
#include "support/ErrorText.hpp"

namespace {

using engine::KInput;
using engine::Zone;
using Log = std::vector<std::string>;

class ZoneTest : public engine::testing::InputFixture {
 protected:
  // The owner sits at (100, 50), so a zone created at offset (10, 10) starts at (110, 60).
  std::shared_ptr<engine::KEntity> owner = std::make_shared<engine::KEntity>(100, 50);
  Log log;

  // Every callback of the zone writes its name to the log.
  std::shared_ptr<Zone> logged(std::shared_ptr<Zone> z) {
    // Registering all four events lets a test compare the exact order in which callbacks fire;
    // rollOver and rollOut are logged as "over" and "out".
    z->on("release", [this] { log.push_back("release"); })
        .on("press", [this] { log.push_back("press"); })
        .on("rollOver", [this] { log.push_back("over"); })
        .on("rollOut", [this] { log.push_back("out"); });
    return z;
  }
  // One frame: the pointer where given, the button as given, the owner's zones checked.
  void frameAt(double x, double y, bool held) {
    pointer(x, y);
    // The button is sent only when the wanted state differs from the current one, so holding it
    // over several frames makes a single press.
    if (held != corvel::utils::Input::mouseDown) button(held);
    owner->update();
    endFrame();
  }
};

// A rectangle from (110, 60) to (150, 80).
struct StateCase {
  // before and after each name one of four states, read from the zone's membership in
  // KInput::hovered and KInput::mdowned: idle (neither list), hovered, pressed (both lists) or
  // pressedOutside (the pressed list only).
  const char* before;
  bool inside;
  bool held;
  const char* after;
  // The callbacks this one check must fire, in the order they fire.
  Log calls;
};

class ZoneStateTest : public ZoneTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ZoneStateTest, OneCheckMovesTheClickStateAsTheTableSays) {
  const StateCase& c = GetParam();
  auto z = logged(owner->createZone(10, 10, 40, 20.0));
  std::string before = c.before;
  // The starting state is put straight into the lists rather than built up through earlier frames,
  // so only the check under test logs anything.
  if (before == "hovered" || before == "pressed") KInput::hovered.push_back(z);
  if (before == "pressed" || before == "pressedOutside") KInput::mdowned.push_back(z);

  // (130, 70) lies inside the rectangle and (300, 300) outside it.
  frameAt(c.inside ? 130 : 300, c.inside ? 70 : 300, c.held);

  bool h = KInput::isHovered(z);
  bool m = KInput::isMdowned(z);
  std::string after = h && m ? "pressed" : h ? "hovered" : m ? "pressedOutside" : "idle";
  EXPECT_EQ(after, c.after);
  EXPECT_EQ(log, c.calls);
}

// Each row reads as starting state, pointer inside, button held, resulting state and calls. For
// example, a pressed zone left with the button up goes idle and fires out, then release. An idle
// zone entered with the button held only becomes hovered.
INSTANTIATE_TEST_SUITE_P(
    Table, ZoneStateTest,
    ::testing::Values(
        StateCase{"idle", true, true, "hovered", {"over"}},
        StateCase{"idle", true, false, "hovered", {"over"}}, StateCase{"idle", false, true, "idle", {}},
        StateCase{"idle", false, false, "idle", {}}, StateCase{"hovered", true, true, "pressed", {"press"}},
        StateCase{"hovered", true, false, "hovered", {}}, StateCase{"hovered", false, true, "idle", {"out"}},
        StateCase{"hovered", false, false, "idle", {"out"}}, StateCase{"pressed", true, true, "pressed", {}},
        StateCase{"pressed", true, false, "hovered", {"release"}},
        StateCase{"pressed", false, true, "pressedOutside", {"out"}},
        StateCase{"pressed", false, false, "idle", {"out", "release"}},
        StateCase{"pressedOutside", true, true, "pressed", {"over"}},
        StateCase{"pressedOutside", true, false, "hovered", {"over", "release"}},
        StateCase{"pressedOutside", false, true, "pressedOutside", {}},
        StateCase{"pressedOutside", false, false, "idle", {"release"}}));

// Release fires on the button-up even with the pointer outside, because the zone is still in the
// pressed list.
TEST_F(ZoneTest, PressingLeavingAndReleasingOutsideStillReleases) {
  logged(owner->createZone(10, 10, 40, 20.0));
  frameAt(130, 70, false);
  frameAt(130, 70, true);
  frameAt(400, 70, true);
  frameAt(400, 70, false);
  EXPECT_EQ(log, (Log{"over", "press", "out", "release"}));
}

TEST_F(ZoneTest, EnteringWithTheButtonHeldPressesOneFrameAfterTheHover) {
  logged(owner->createZone(10, 10, 40, 20.0));
  frameAt(0, 0, true);
  frameAt(130, 70, true);
  EXPECT_EQ(log, Log{"over"});
  // No new button-down reaches the zone here: the button being held while the zone is already
  // hovered is enough to press it.
  frameAt(131, 70, true);
  EXPECT_EQ(log, (Log{"over", "press"}));
  frameAt(131, 70, false);
  EXPECT_EQ(log, (Log{"over", "press", "release"}));
}

TEST_F(ZoneTest, BordersAreInsideForRectanglesAndCircles) {
  struct Case {
    bool rect;
    double x, y;
    bool inside;
  };
  // Rectangle (110, 60)-(150, 80); circle of centre (110, 60) and diameter 40.
  for (Case c : {Case{true, 110, 60, true}, Case{true, 150, 80, true}, Case{true, 151, 80, false},
                 Case{true, 130, 59, false}, Case{false, 130, 60, true}, Case{false, 110, 40, true},
                 Case{false, 110, 39, false}, Case{false, 125, 75, false}, Case{false, 124, 74, true}}) {
    // Each case starts with no hover or press left over from the previous case, and with only its
    // own zone on the owner.
    KInput::resetCliquable();
    owner->removeZones();
    auto z = c.rect ? owner->createZone(10, 10, 40, 20.0) : owner->createZone(10, 10, 40);
    frameAt(c.x, c.y, false);
    EXPECT_EQ(KInput::isHovered(z), c.inside) << (c.rect ? "rect " : "circle ") << c.x << "," << c.y;
  }
}

// Only press is registered; the three empty callbacks are passed over while the zone's state still
// moves.
TEST_F(ZoneTest, NullCallbacksAreSkipped) {
  auto z = owner->createZone(10, 10, 40, 20.0);
  z->on("press", [this] { log.push_back("press"); });
  frameAt(130, 70, false);
  frameAt(130, 70, true);
  // Leaving with the button up clears both the hover and the press, so the zone ends up in neither
  // list.
  frameAt(300, 70, false);
  EXPECT_EQ(log, Log{"press"});
  EXPECT_FALSE(KInput::isHovered(z));
  EXPECT_FALSE(KInput::isMdowned(z));
}

TEST_F(ZoneTest, EventNamesAreMatchedInLowerCase) {
  auto z = owner->createZone(0, 0, 10, 10.0);
  // True when the callback holds a function.
  auto set = [](rt::Fn<void()>& f) { return static_cast<bool>(f); };
  struct Case {
    const char* name;
    rt::Fn<void()> Zone::*field;
  };
  // "click" and the empty name both set onRelease, as "release" does; letter case does not matter
  // for any name shown.
  for (Case c :
       {Case{"rollOver", &Zone::onRollOver}, Case{"ROLLOVER", &Zone::onRollOver},
        Case{"rollout", &Zone::onRollOut}, Case{"RollOut", &Zone::onRollOut}, Case{"Press", &Zone::onPress},
        Case{"release", &Zone::onRelease}, Case{"click", &Zone::onRelease}, Case{"", &Zone::onRelease}}) {
    // Clears every callback, so each case checks a single on call.
    z->off();
    z->on(c.name, [] {});
    // Exactly the field the case names must be set, and the other three must stay empty.
    for (auto f : {&Zone::onRollOver, &Zone::onRollOut, &Zone::onPress, &Zone::onRelease})
      EXPECT_EQ(set(*z.*f), f == c.field) << c.name;
  }

  z->on("press", [] {}).on("rollover", [] {}).on("rollout", [] {}).on("release", [] {});
  // off with a name clears only that callback, matched in any case; off with no name clears them
  // all.
  z->off("PRESS");
  EXPECT_FALSE(set(z->onPress));
  EXPECT_TRUE(set(z->onRelease) && set(z->onRollOver) && set(z->onRollOut));
  z->off();
  EXPECT_FALSE(set(z->onRelease) || set(z->onRollOver) || set(z->onRollOut));
}

// With the camera at (200, -30) and following on, the zone moves to 200 + 100 + 10 = 310 and -30 +
// 50 + 10 = 30. The point (130, 70) then falls outside (out), and (330, 40) falls inside (over).
TEST_F(ZoneTest, AFollowingParentPlacesTheZoneWithTheCamera) {
  auto z = logged(owner->createZone(10, 10, 40, 20.0));
  corvel::CV::camera->x = 200;
  corvel::CV::camera->y = -30;
  frameAt(130, 70, false);
  owner->followCamera = true;
  EXPECT_EQ(z->absPos().x, 310);
  EXPECT_EQ(z->absPos().y, 30);
  frameAt(130, 70, false);
  frameAt(330, 40, false);
  EXPECT_EQ(log, (Log{"over", "out", "over"}));
}

// A zone removed from its owner is not checked, so it stays hovered and fires no out while away.
// The out comes on the first check after the zone is added back.
TEST_F(ZoneTest, AZoneKeepsItsStateWhileUnchecked) {
  auto z = logged(owner->createZone(10, 10, 40, 20.0));
  frameAt(130, 70, false);
  owner->removeZone(z);
  frameAt(0, 0, false);
  owner->addZone(z);
  frameAt(0, 0, false);
  EXPECT_EQ(log, (Log{"over", "out"}));
}

TEST_F(ZoneTest, ACallbackMayClearItsOwnZone) {
  auto z = owner->createZone(10, 10, 40, 20.0);
  z->on("rollOver", [&] {
    owner->offZones();
    owner->removeZones();
    log.push_back("over");
  });
  // Dropping the test's handle leaves the test holding no reference to the zone, so the check must
  // cope with its own zone being removed by the callback it runs.
  z.reset();
  frameAt(130, 70, false);
  EXPECT_EQ(log, Log{"over"});
  EXPECT_TRUE(owner->zones.empty());
}

TEST_F(ZoneTest, RedimKeepsTheShape) {
  auto z = owner->createZone(10, 10, 40);
  // Resizing twice to the same values must still leave a circle of diameter 100.
  z->redim(100, 5).redim(100, 5);
  EXPECT_EQ(z->shape, "circle");
  frameAt(160, 60, false);  // 50 from the centre: inside a circle of diameter 100
  EXPECT_TRUE(KInput::isHovered(z));
}

// Checking a zone built with a null parent reports an error instead of completing.
TEST_F(ZoneTest, AZoneWithoutParentCannotBeChecked) {
  auto z = std::make_shared<Zone>(nullptr, 0, 0, 10, 10.0);
  EXPECT_NE(testing_support::errorText([&] { z->checkMouse(); }), "");
}

}  // namespace

namespace engine {
namespace {

TEST_F(ZoneTest, OutlinesAreBakedInRedAndTheDrawingStyleIsRestored) {
  KP5::fill(0x00FF00);
  auto rect = owner->createZone(10, 10, 40, 20.0);
  rect->drawShape();
  // Drawing the outline renders into the owner's graphic, which must be a KImage.
  auto image = std::dynamic_pointer_cast<KImage>(owner->get_graphic());
  ASSERT_NE(image, nullptr);
  // The bitmap comes from the region's tilesheet when the image has a region, and from the image's
  // own source otherwise.
  const auto& bitmap = image->_region ? *image->_region->_parent->_tilesheet->bitmap()
                                      : *image->_source;     // either render mode
  EXPECT_EQ(bitmap.getPixel32(0, 5) & 0xFFFFFF, 0xFF0000u);  // the outline
  EXPECT_EQ(bitmap.getPixel32(20, 10) >> 24, 0u);            // no fill inside
  // The fill set before the call is still in force afterwards, and the rect mode is center.
  EXPECT_EQ(KP5::fillColor, 0x00FF00);
  EXPECT_EQ(KP5::rectMode_, "center");

  auto flat = owner->createZone(0, 0, 10, 0.0);
  EXPECT_THROW(flat->drawShape(), rt::Error);  // the drawing API refuses a 0-high rectangle
}

}  // namespace
}  // namespace engine
