/*
 * Drives Input through stage events from InputFixture and checks several things: per-frame edges
 * for keys and mouse buttons, the typed keyString, named inputs, native key-code correction, the
 * wheel delta, the stage mouse position and access by name. Events sent between two frame() calls
 * act on the same frame, and frame() is where pressed and released end. KeyTest at the end checks
 * key names without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputFixture.hpp"
#include "corvel/debug/Console.hpp"
#include "corvel/utils/Input.hpp"
#include "corvel/utils/Key.hpp"

using corvel::utils::InputType;
using corvel::utils::Key;
using plinth::events::MouseEvent;

namespace {

class InputTest : public InputFixture {};

TEST_F(InputTest, AKeyPressedAndReleasedBetweenFramesIsSeenByExactlyOneUpdate) {
  keyDown(Key::A, 'a');
  keyUp(Key::A, 'a');
  // A press and a release in the same frame are both reported, while the key is no longer held.
  EXPECT_TRUE(Input::pressed(Key::A));
  EXPECT_TRUE(Input::released(Key::A));
  EXPECT_FALSE(Input::check(Key::A));
  frame();
  EXPECT_FALSE(Input::pressed(Key::A));
  EXPECT_FALSE(Input::released(Key::A));
  // After update, the press list keeps its size, with −1 in the slot A used.
  EXPECT_EQ(Input::_press, std::vector<int32_t>{-1});

  // The reused lists are overwritten from the start.
  keyDown(Key::B, 'b');
  EXPECT_EQ(Input::_press, std::vector<int32_t>{Key::B});
  EXPECT_TRUE(Input::check(Key::B));
  frame();
  EXPECT_TRUE(Input::check(Key::B));
  EXPECT_FALSE(Input::pressed(Key::B));
}

TEST_F(InputTest, KeyRepeatRecordsOnePressButTypesEveryTime) {
  for (int i = 0; i < 3; ++i) keyDown(Key::A, 'a');
  // Repeated downs of a held key count one press and one held key, but each one types its
  // character.
  EXPECT_EQ(Input::_pressNum, 1);
  EXPECT_EQ(Input::_keyNum, 1);
  EXPECT_EQ(Input::keyString, "aaa");
  keyUp(Key::A, 'a');
  keyUp(Key::A, 'a');
  // A second up of a key already released counts nothing, and the held count stays at zero.
  EXPECT_EQ(Input::_releaseNum, 1);
  EXPECT_EQ(Input::_keyNum, 0);
}

TEST_F(InputTest, KeyStringKeepsTheLast101CharactersAndBackspaceStopsAtEmpty) {
  std::string typed;
  for (int i = 0; i < 102; ++i) {
    int32_t code = Key::A + i % 26;
    keyDown(code, code + 32);
    typed += static_cast<char>(code + 32);
  }
  // 102 characters are typed and the first is dropped, since keyString keeps at most 101.
  EXPECT_EQ(Input::keyString, typed.substr(1));
  EXPECT_EQ(Input::keyString.size(), 101u);

  Input::keyString.clear();
  // Backspace on an empty string leaves it empty; after "7 " it removes only the space.
  keyDown(Key::BACKSPACE, 8);
  EXPECT_EQ(Input::keyString, "");
  keyDown(Key::DIGIT_7, '7');
  keyDown(Key::SPACE, ' ');
  keyDown(Key::BACKSPACE, 8);
  EXPECT_EQ(Input::keyString, "7");
}

TEST_F(InputTest, ShiftAndCapsLockCancelOut) {
  struct Case {
    bool shift, caps;
    const char* typed;
  };
  // Shift and Caps Lock together type lower case, as neither does.
  for (Case c :
       {Case{false, false, "q"}, Case{true, true, "q"}, Case{true, false, "Q"}, Case{false, true, "Q"}}) {
    Input::keyString.clear();
    if (c.caps) keyDown(Key::CAPS_LOCK, 0);
    keyDown(Key::Q, c.shift ? 'Q' : 'q', c.shift);
    keyUp(Key::Q, 'q');
    if (c.caps) keyUp(Key::CAPS_LOCK, 0);
    EXPECT_EQ(Input::keyString, c.typed) << "shift " << c.shift << " caps " << c.caps;
  }
}

TEST_F(InputTest, NegativeCodesAskAboutAnyKey) {
  EXPECT_FALSE(Input::check(Key::ANY));
  EXPECT_FALSE(Input::pressed(Key::ANY));
  keyDown(Key::Z, 'z');
  // −1 asks about any key, so a held and newly pressed Z answers true.
  EXPECT_TRUE(Input::check(-1));
  EXPECT_TRUE(Input::pressed(-1));
  EXPECT_FALSE(Input::released(-1));
  frame();
  keyUp(Key::Z, 'z');
  EXPECT_FALSE(Input::check(-1));
  EXPECT_FALSE(Input::pressed(-1));
  // After frame() the press edge is gone, and Z's release counts as the any-key release.
  EXPECT_TRUE(Input::released(-1));
}

TEST_F(InputTest, NamedInputsWalkTheStoredListItself) {
  auto keys = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{Key::LEFT});
  // The list is stored by pointer, so changing keys later changes what "move" matches.
  Input::define("move", keys);
  keyDown(Key::RIGHT, 0);
  EXPECT_FALSE(Input::check("move"));
  keys->push_back(Key::RIGHT);  // the caller's later change counts
  EXPECT_TRUE(Input::check("move"));
  EXPECT_TRUE(Input::pressed(InputType::fromLeft("move")));
  EXPECT_FALSE(Input::released("move"));

  // Redefining a name replaces its list; RIGHT is still held but no longer matches.
  Input::define("move", std::vector<int32_t>{Key::UP});
  EXPECT_FALSE(Input::check("move"));
  // A −1 in a named list matches any held key, and an empty list matches nothing.
  Input::define("anything", std::vector<int32_t>{Key::UP, -1});
  EXPECT_TRUE(Input::check("anything"));
  Input::define("nothing", std::vector<int32_t>{});
  EXPECT_FALSE(Input::check("nothing"));
}

TEST_F(InputTest, ANameNeverDefinedAnswersFalse) {
  keyDown(Key::A, 'a');
  keyUp(Key::A, 'a');
  // Even with A pressed and released this frame, an unknown name answers false to all three
  // questions.
  EXPECT_FALSE(Input::check("undefined"));
  EXPECT_FALSE(Input::pressed("undefined"));
  EXPECT_FALSE(Input::released("undefined"));
}

TEST_F(InputTest, TheConsoleDefinesTheArrows) {
  auto console = corvel::debug::Console::create();
  // Creating the console defines _ARROWS with these four codes, DOWN among them.
  EXPECT_EQ(*Input::_control.at("_ARROWS"), (std::vector<int32_t>{39, 37, 40, 38}));
  keyDown(Key::DOWN, 0);
  EXPECT_TRUE(Input::pressed("_ARROWS"));
}

TEST_F(InputTest, NativeKeyPairsAreCorrected) {
  struct Case {
    int32_t charCode, keyCode, code;
  };
  // Letters carry their character, so P and F stay themselves; the same codes
  // without a character are the native function and arrow keys.
  for (Case c : {Case{'p', 80, 80}, Case{'P', 80, 80}, Case{'f', 70, 70}, Case{0, 80, 112}, Case{0, 90, 122},
                 Case{0, 70, 39}, Case{0, 64, 45}, Case{0, 266, 46}, Case{46, 266, 110}, Case{123, 222, 219},
                 Case{49, 65, 97}, Case{57, 73, 105}, Case{49, 38, 49}, Case{0, 38, 38},
                 Case{0, 16777234, 16777234}}) {
    plinth::events::KeyboardEvent e(plinth::events::KeyboardEvent::KEY_DOWN, c.keyCode, c.charCode);
    // The correction is looked up by the pair of character and key code. Key code 80 stays 80 with
    // a character but becomes 112 without one. 266 becomes 46 without a character and 110 with 46.
    // A pair not in the table, such as 0 and 38, keeps its key code.
    EXPECT_EQ(Input::keyCode(e), c.code) << c.charCode << "_" << c.keyCode;
  }
  // Once Input is enabled, the correction table holds 51 pairs.
  EXPECT_EQ(Input::_nativeCorrection.size(), 51u);
}

TEST_F(InputTest, TheIgnoredPairChangesNothing) {
  keyDown(Key::A, 'a');
  // Key code 69 with no character is dropped, leaving last key, typed text, held keys and releases
  // unchanged.
  keyDown(69, 0);
  keyUp(69, 0);
  EXPECT_EQ(Input::lastKey, Key::A);
  EXPECT_EQ(Input::keyString, "a");
  EXPECT_EQ(Input::_keyNum, 1);
  EXPECT_FALSE(Input::_key.count(69));
  EXPECT_EQ(Input::_releaseNum, 0);
}

TEST_F(InputTest, MouseButtonsKeepTheirFourFlags) {
  EXPECT_FALSE(Input::mouseUp);
  // An up with no down before it still sets mouseUp and mouseReleased, and update clears only the
  // release.
  mouse(MouseEvent::MOUSE_UP);  // no down before it
  EXPECT_TRUE(Input::mouseUp);
  EXPECT_TRUE(Input::mouseReleased);
  frame();
  EXPECT_TRUE(Input::mouseUp);
  EXPECT_FALSE(Input::mouseReleased);

  mouse(MouseEvent::MOUSE_DOWN);
  frame();
  // A second down with no up in between is held but not pressed again.
  mouse(MouseEvent::MOUSE_DOWN);  // the up was missed: no second press
  EXPECT_TRUE(Input::mouseDown);
  EXPECT_FALSE(Input::mousePressed);

  mouse(MouseEvent::RIGHT_MOUSE_DOWN);
  mouse(MouseEvent::MIDDLE_MOUSE_DOWN);
  mouse(MouseEvent::MIDDLE_MOUSE_UP);
  // The right and middle buttons keep the same four flags, each on its own.
  EXPECT_TRUE(Input::rightMouseDown && Input::rightMousePressed && !Input::rightMouseUp);
  EXPECT_TRUE(Input::middleMouseUp && Input::middleMousePressed && Input::middleMouseReleased);
  frame();
  EXPECT_FALSE(Input::rightMousePressed || Input::middleMousePressed || Input::middleMouseReleased);
  EXPECT_TRUE(Input::rightMouseDown);
}

TEST_F(InputTest, EachWheelDeltaIsReadOnce) {
  mouse(MouseEvent::MOUSE_WHEEL, 3);
  mouse(MouseEvent::MOUSE_WHEEL, -2);
  frame();  // the delta waits for its reader
  // Of two deltas before a read, only the last (−2) is kept, and the next read returns 0.
  EXPECT_EQ(Input::get_mouseWheelDelta(), -2);
  EXPECT_EQ(Input::get_mouseWheelDelta(), 0);
  mouse(MouseEvent::MOUSE_WHEEL, 1);
  // Read by name through the class info, the pending delta comes back too, and mouseWheel is false
  // afterwards.
  EXPECT_EQ(Input::staticClassInfo().getStatic("mouseWheelDelta").toInt(), 1);
  EXPECT_FALSE(Input::mouseWheel);
}

TEST_F(InputTest, StageMouseIsTakenRelativeToTheScreenAndTruncated) {
  corvel::CV::stage->mouseStageX = 10.7;
  corvel::CV::stage->mouseStageY = 3.2;
  corvel::CV::screen->set_x(3);
  corvel::CV::screen->set_y(5);
  // The stage position less the screen position, truncated toward zero: 10.7 − 3 = 7.7 gives 7.
  EXPECT_EQ(Input::get_mouseStageX(), 7);
  EXPECT_EQ(Input::get_mouseStageY(), -1);  // -1.8 toward zero
}

TEST_F(InputTest, EnableWaitsForTheStage) {
  // Clears Input's statics so that enable starts from nothing.
  Input::initStatics();
  corvel::CV::stage = nullptr;
  Input::enable();
  // With no stage, enable leaves Input disabled and builds no correction table.
  EXPECT_FALSE(Input::enabled());
  EXPECT_TRUE(Input::_nativeCorrection.empty());
  corvel::CV::stage = plinth::Lib::stage();
  Input::enable();
  EXPECT_TRUE(Input::enabled());
  EXPECT_TRUE(Input::multiTouchSupported);
  // With a stage, enable takes touch support from the fixture's setting and switches multitouch to
  // touch points.
  EXPECT_EQ(plinth::ui::Multitouch::inputMode, plinth::ui::MultitouchInputMode::TOUCH_POINT);
}

TEST_F(InputTest, FieldsAreReachableByName) {
  const auto& c = Input::staticClassInfo();
  c.setStatic("keyString", rt::Value("abc"));
  EXPECT_EQ(Input::keyString, "abc");
  keyDown(Key::H, 'h');
  EXPECT_EQ(c.getStatic("lastKey").toInt(), Key::H);
  // kKeyStringMax is not reachable by name and reads null.
  EXPECT_TRUE(c.getStatic("kKeyStringMax").isNull());
}

TEST(KeyTest, NamesOfKeys) {
  struct Case {
    int32_t code;
    const char* name;
  };
  // −1 has an empty name, while letters, function keys, numpad keys and punctuation have their own
  // names.
  for (Case c :
       {Case{-1, ""}, Case{65, "A"}, Case{90, "Z"}, Case{112, "F1"}, Case{126, "F15"}, Case{96, "NUMPAD 0"},
        Case{105, "NUMPAD 9"}, Case{20, "CAPS LOCK"}, Case{33, "PAGE UP"}, Case{108, "NUMPAD ENTER"},
        Case{192, "~"}, Case{219, "{"}, Case{221, "}"}, Case{48, "0"}, Case{59, ";"}})
    EXPECT_EQ(Key::nameOfKey(c.code), c.name) << c.code;
  // A code without a name, such as 15, gives the single character with that code.
  EXPECT_EQ(Key::nameOfKey(15), std::string(1, '\x0f'));
  EXPECT_EQ(Key::staticClassInfo().getStatic("NUMPAD_MULTIPLY").toInt(), 106);
  EXPECT_EQ(Key::staticClassInfo().getStatic("TILDE").toInt(), 192);
}

}  // namespace
