// The replay runs the kit's loop turn: window and quit events reach the game
// the way the window's loop delivers them.
#include <gtest/gtest.h>

#include "ReplayFixture.hpp"
#include "corvel/CV.hpp"
#include "plinth/display/Stage.hpp"

namespace game::testing {
namespace {

using ReplayLoopTest = ReplayFixture;

// Focus changes reach the engine once each, however often the window system
// repeats them.
TEST_F(ReplayLoopTest, FocusChangesReachTheEngineOnceEach) {
  start();
  int lost = 0;
  game().stage().addEventListener(plinth::events::Event::DEACTIVATE, [&](plinth::events::Event&) { ++lost; });
  game().windowEvent(5, SDL_WINDOWEVENT_FOCUS_GAINED);
  game().windowEvent(10, SDL_WINDOWEVENT_FOCUS_LOST);
  game().windowEvent(11, SDL_WINDOWEVENT_FOCUS_LOST);
  game().windowEvent(20, SDL_WINDOWEVENT_FOCUS_GAINED);
  game().stepTo(9);
  EXPECT_TRUE(corvel::CV::focused);
  game().stepTo(19);
  EXPECT_FALSE(corvel::CV::focused);
  EXPECT_EQ(lost, 1);
  game().stepTo(20);
  EXPECT_TRUE(corvel::CV::focused);
}

// A close or quit ends the loop in its turn, before that turn's frame and
// even behind a tap the hold keeps back; no frame runs after it.
TEST_F(ReplayLoopTest, ACloseOrQuitEndsTheLoopBeforeItsFrame) {
  for (bool quit : {false, true}) {
    SCOPED_TRACE(quit ? "quit" : "close");
    start();
    game().keyDown(12, SDLK_SPACE);
    game().keyUp(12, SDLK_SPACE);
    if (quit)
      game().quit(12);
    else
      game().windowEvent(12, SDL_WINDOWEVENT_CLOSE);
    game().stepTo(30);
    EXPECT_EQ(game().frame(), 11);
    EXPECT_FALSE(game().step());
    EXPECT_EQ(game().frame(), 11);
  }
}

}  // namespace
}  // namespace game::testing
