/*
 * Checks a console panel that, when toggled on, shows ten lines about the run and the settings,
 * and a corner zone that resets the scores only while the panel is shown. The text is read from
 * ScoreHub and Main at the moment of the toggle, so later changes to those values do not reach it.
 * SetUp gives each test a ScoreHub game id built from the test's name and fixes the Main flags
 * that the expected lines echo.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "PanelFixture.hpp"
#include "corvel/CV.hpp"
#include "engine/KText.hpp"
#include "engine/Zone.hpp"
#include "game/Version.hpp"
#include "game/entities/SysConsole.hpp"
#include "game/managers/ScoreHub.hpp"

namespace {

using entities::SysConsole;

// Splits on '\n' with getline, so a trailing newline adds no empty last entry: "a\nb\n" gives
// {"a", "b"}.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class SysConsoleTest : public game_testing::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // Each test reads its own ScoreHub entries through this id; AnEmptyRunsEntryReadsNull depends
    // on its id having no stored count.
    managers::ScoreHub::gameID =
        "BrimvexConsole-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    Main::linearDensity = 12;
    Main::connected = true;
    Main::touchEnabled = false;
    Main::joystickEnabled = false;
  }
};

TEST_F(SysConsoleTest, ShowsTenLinesCapturedWhenShown) {
  managers::ScoreHub::initLocal();
  managers::ScoreHub::addContinue();
  managers::ScoreHub::addContinue();
  SysConsole console;
  EXPECT_FALSE(console.bloc->get_visible());
  // Set after construction but before the toggle, yet both values appear in the text, so the text
  // is built when the panel is shown.
  Main::density = 1.2;
  Main::scale = 1.4;
  console.toggle();
  EXPECT_TRUE(console.bloc->get_visible());
  const std::string text = console.bloc->get_text();
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(lines(text), (std::vector<std::string>{
                             "2 rounds played so far !",
                             "Qel App version Beta " + std::string(kBrimvexVersion),
                             "Screen density : 12",
                             "Display density : 1.2",
                             "Display scale : 1.4",
                             "Screen resolution : 1200 x 700",
                             "Sound volume : 1",
                             "Internet access : true",
                             "Touch input : false",
                             "Joystick input : false",
                         }));
  EXPECT_EQ(console.bloc->x, 30);
  // A y of minus the text height puts the text block wholly above the console's origin.
  EXPECT_EQ(console.bloc->y, -console.bloc->textHeight);

  // A third continue after showing leaves the first line at 2, because the text is not rebuilt
  // until the next toggle.
  managers::ScoreHub::addContinue();
  EXPECT_EQ(lines(console.bloc->get_text())[0], "2 rounds played so far !");
  console.toggle();
  EXPECT_FALSE(console.bloc->get_visible());
}

TEST_F(SysConsoleTest, AnEmptyRunsEntryReadsNull) {
  SysConsole console;
  // Without initLocal the rounds count is printed as "null".
  EXPECT_EQ(lines(console.bloc->get_text())[0], "null rounds played so far !");
}

TEST_F(SysConsoleTest, TheCornerResetsScoresOnlyWhileShown) {
  managers::ScoreHub::initLocal();
  managers::ScoreHub::addContinue();
  managers::ScoreHub::setLocal(500);
  SysConsole console;
  ASSERT_EQ(console.zones.size(), 1u);
  // Released while the panel is hidden, the zone changes neither the continues nor the local
  // score.
  console.zones[0]->onRelease();
  EXPECT_EQ(managers::ScoreHub::getContinues(), 1);
  EXPECT_EQ(managers::ScoreHub::getLocal(), 500);

  console.toggle();
  console.zones[0]->onRelease();
  EXPECT_EQ(managers::ScoreHub::getContinues(), 0);
  EXPECT_EQ(managers::ScoreHub::getLocal(), 0);
  EXPECT_EQ(lines(console.bloc->get_text())[0], "0 rounds played so far !");
}

TEST_F(SysConsoleTest, TheCornerScalesButItsTopStaysFiftyPixelsAboveTheBottom) {
  SysConsole console;
  Main::scale = 2;
  console.place();
  // At scale 2 the corner is 100 by 100, yet y stays at 650, which is 50 above a 700-high screen,
  // so only the size follows the scale.
  EXPECT_EQ(console.y, 650);
  EXPECT_EQ(console.zones[0]->L, 100);
  EXPECT_EQ(console.zones[0]->H, 100);
  EXPECT_TRUE(console.followCamera);
  console.toggle();
  // finish hides the text even though the panel was toggled on.
  console.finish();
  EXPECT_FALSE(console.bloc->get_visible());
}

}  // namespace
