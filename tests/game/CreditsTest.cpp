/*
 * Checks the about panel that types its text line by line. It covers the text shown, the size
 * start returns, the clickable zones built once typing ends, the delayed close and the erase on
 * finish. A stub opener records each address a zone asks to open instead of opening it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PanelFixture.hpp"
#include "engine/KText.hpp"
#include "engine/KTimer.hpp"
#include "engine/Zone.hpp"
#include "game/entities/Credits.hpp"
#include "plinth/Lib.hpp"

namespace {

using entities::Credits;

class CreditsTest : public game_testing::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // Returning true reports each opening as successful.
    plinth::Lib::setURLOpener([this](const std::string& url) {
      opened_.push_back(url);
      return true;
    });
  }
  std::vector<std::string> opened_;
};

TEST_F(CreditsTest, TheAboutTextIsTypedInMixedCaseAsWritten) {
  Credits credits(nullptr);
  credits.start();
  EXPECT_EQ(credits.text(), "");
  settle(credits);
  const auto lines = credits.getLines();
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "// ABOUT                                [ X ]");
  EXPECT_EQ(lines[2], "BRIMVEX!");
  EXPECT_EQ(lines[3].substr(0, 2), "[ ");
  EXPECT_EQ(lines[5], "Concept, art and development");
  EXPECT_EQ(lines[6], "by [ Orlen K. ]");
  EXPECT_EQ(lines[8], "Sounds and music by [ Velloth ]");
  EXPECT_EQ(lines[9], "Get the [ full album ], it's free !");
  EXPECT_EQ(lines[11], "Powered by");
  EXPECT_EQ(lines[12], "[ Norv ] [ Plinth ] [ Corvel ]");
  for (int i : {1, 4, 7, 10}) EXPECT_EQ(lines[static_cast<size_t>(i)], "");
}

TEST_F(CreditsTest, StartAnswersTheDisplayedSize) {
  Credits credits(nullptr);
  Main::density = 1.5;
  Main::minedScale = 2;
  // start returns the text size scaled by density times minedScale, 1.5 × 2 = 3, while the
  // terminal itself is scaled by minedScale alone.
  auto size = credits.start();
  credits.setText(credits.txt);
  ASSERT_EQ(size.size(), 2u);
  EXPECT_EQ(size[0], credits.terminal->textWidth * 3.0);
  EXPECT_EQ(size[1], credits.terminal->textHeight * 3.0);
  EXPECT_EQ(credits.terminal->get_scale(), 2);
}

TEST_F(CreditsTest, LinesBecomeClickableOnceTypedAndOpenTheirPages) {
  Credits credits(nullptr);
  credits.start();
  // A hundred updates do not finish the typing, and the zones appear only once it is done.
  for (int i = 0; i < 100; ++i) credits.update();
  EXPECT_TRUE(credits.zones.empty());
  settle(credits);
  ASSERT_EQ(credits.zones.size(), 6u);
  // Each clickable line is as wide as the terminal's whole text.
  for (const auto& z : credits.zones) EXPECT_EQ(z->L, credits.terminal->textWidth);

  credits.zones[5]->onRelease();  // line 12
  ASSERT_EQ(opened_.size(), 3u);
  for (const auto& url : opened_) EXPECT_EQ(url.rfind("https://", 0), 0u) << url;

  opened_.clear();
  credits.zones[1]->onRelease();  // line 3 opens the address it shows
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_EQ(credits.getLine(3), "[ " + opened_[0] + " ]");
  // Zones 2, 3 and 4 open one address each, bringing the total to four.
  for (size_t i : {2u, 3u, 4u}) credits.zones[i]->onRelease();
  EXPECT_EQ(opened_.size(), 4u);
}

TEST_F(CreditsTest, TheCloseLineActsAfterATenthOfASecond) {
  Credits credits(nullptr);
  credits.start();
  settle(credits);
  const size_t pending = engine::KTimer::actionList->size();
  // Closing is not immediate: the close zone schedules a timer action due 0.1 s from now.
  credits.zones[0]->onRelease();
  ASSERT_EQ(engine::KTimer::actionList->size(), pending + 1);
  EXPECT_DOUBLE_EQ(engine::KTimer::actionList->back()->at, engine::KTimer::elapsed + 0.1);
}

TEST_F(CreditsTest, FinishDeletesTheLinesOnceAndReopeningRebuildsTheZones) {
  Credits credits(nullptr);
  credits.start();
  settle(credits);
  credits.finish();
  EXPECT_TRUE(credits.zones.empty());
  EXPECT_FALSE(credits.onstage);
  // A second finish adds no second erase.
  credits.finish();
  ASSERT_EQ(credits.actions.size(), 1u);
  // 13 lines: 14 clearLine steps and the completion, one every three frames.
  EXPECT_EQ(settle(credits), 15 * 3 + 1);
  EXPECT_EQ(credits.text(), "");

  // Starting again types the lines anew and rebuilds all six zones.
  credits.start();
  settle(credits);
  EXPECT_EQ(credits.zones.size(), 6u);
  EXPECT_EQ(credits.getLines().size(), 13u);
}

}  // namespace
