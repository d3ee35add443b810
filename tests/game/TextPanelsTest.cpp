/*
 * Checks the game panels built on Terminal: each types its text in capitals and erases it when
 * finished. The panels are the double-jump count, the fullscreen hint, the hi-score with its reset
 * link, the platform-dying countdown and the new-highscore alert. Timed behaviour is driven
 * through the fixture's settle and timeAt. The return value of settle is compared with counts of
 * deletions, the completing step and the removal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "PanelFixture.hpp"
#include "engine/KText.hpp"
#include "engine/Zone.hpp"
#include "game/entities/DblJumpDisplay.hpp"
#include "game/entities/FullscreenDisplay.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/NewHiscoreAlert.hpp"
#include "game/entities/PlatformDyingDisplay.hpp"
#include "game/managers/ScoreHub.hpp"

namespace {

using namespace entities;

class TextPanelsTest : public game_testing::PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    managers::ScoreHub::gameID = "BrimvexPanelsTest";
  }
};

TEST_F(TextPanelsTest, PanelsTypeTheirTextsInCapitals) {
  DblJumpDisplay dbl;
  FullscreenDisplay full;
  struct Case {
    std::function<void()> start;
    prototypes::Terminal& panel;
    std::string shown;
  };
  // The default start shows 1, with the singular "DOUBLE-JUMP"; any larger count takes the plural.
  const Case cases[] = {
      {[&] { dbl.start(); }, dbl, "1 DOUBLE-JUMP AVAILABLE !"},
      {[&] { dbl.start(2); }, dbl, "2 DOUBLE-JUMPS AVAILABLE !"},
      {[&] { dbl.start(6); }, dbl, "6 DOUBLE-JUMPS AVAILABLE !"},
      {[&] { full.start(); }, full, "[ F ] FOR FULLSCREEN"},
      {[&] {
         // Arcade mode is on only during start, so the panel reads the flag when it starts.
         Main::arcadeCabMode = true;
         full.start();
         Main::arcadeCabMode = false;
       },
       full, "ARCADE MODE"},
  };
  for (const auto& c : cases) {
    c.start();
    settle(c.panel);
    EXPECT_EQ(c.panel.text(), c.shown);
  }
  EXPECT_TRUE(full.shown);
  EXPECT_FALSE(full.terminal->smooth);
  EXPECT_TRUE(full.followCamera);
  // The last text typed was "ARCADE MODE", 11 characters, which the 11 deletions below erase.
  full.finish();
  EXPECT_FALSE(full.shown);
  EXPECT_EQ(settle(full), 13);  // 11 deletions at one a frame, the completing step, the removal
  EXPECT_EQ(full.text(), "");
}

TEST_F(TextPanelsTest, TypingRunsAtTwoFramesPerCharacter) {
  DblJumpDisplay dbl;
  dbl.start();
  EXPECT_EQ(settle(dbl), 2 * 25 + 2 + 1);  // 25 characters, the completing step, the removal
}

TEST_F(TextPanelsTest, HiScoreShowsTheBestAndTheResetLinkOnlyAboveZero) {
  HiScoreDisplay hi(nullptr);
  managers::ScoreHub::setLocal(0);
  // clearOn rereads the local score, and the reset link is added only when that score is above 0.
  hi.clearOn();
  settle(hi);
  EXPECT_EQ(hi.text(), "HI-SCORE : 0");
  EXPECT_TRUE(hi.zones.empty());
  EXPECT_TRUE(hi.shown);

  managers::ScoreHub::setLocal(1234);
  hi.clearOn();
  settle(hi);
  EXPECT_EQ(hi.text(), "HI-SCORE : 1234\n[  RESET  ]");
  ASSERT_EQ(hi.zones.size(), 1u);
  // The reset zone is exactly as wide as the typed text.
  EXPECT_EQ(hi.zones[0]->L, hi.terminal->textWidth);

  hi.zones[0]->onRelease();
  // The reset has not happened 0.05 s after the release but has by 0.1 s, and the zone is removed
  // with it.
  timeAt(0.05);
  EXPECT_EQ(managers::ScoreHub::getLocal(), 1234);
  timeAt(0.1);
  EXPECT_EQ(managers::ScoreHub::getLocal(), 0);
  EXPECT_TRUE(hi.zones.empty());
  settle(hi);
  EXPECT_EQ(hi.text(), "HI-SCORE : 0");
}

TEST_F(TextPanelsTest, HiScoreInArcadeModeLinksABlankLine) {
  HiScoreDisplay hi(nullptr);
  managers::ScoreHub::setLocal(77);
  Main::arcadeCabMode = true;
  hi.clearOn();
  Main::arcadeCabMode = false;
  settle(hi);
  // In arcade mode the second line is blank spaces, yet a zone is still placed over it.
  EXPECT_EQ(hi.text(), "HI-SCORE : 77\n" + std::string(12, ' '));
  EXPECT_EQ(hi.zones.size(), 1u);
}

TEST_F(TextPanelsTest, DyingWarningCountsDownOneStepASecondAfterTyping) {
  PlatformDyingDisplay dying(nullptr);
  dying.start();
  const std::string warning = "LEAVE YOUR PLATFORM OR DIE ! ";
  settle(dying);
  EXPECT_EQ(dying.text(), warning + "5");
  const std::pair<double, std::string> ticks[] = {
      {0.99, "5"}, {1.0, "4"}, {2.0, "3"}, {3.0, "2"}, {4.0, "1"}, {5.0, "0"}, {5.99, "0"},
  };
  for (const auto& [t, shown] : ticks) {
    timeAt(t);
    EXPECT_EQ(dying.text(), warning + shown) << "at " << t << " s";
    EXPECT_EQ(dying.decompte, std::stoi(shown));
  }
  // Without a landed platform the last tick only shows 0 and erases the warning.
  timeAt(6.0);
  EXPECT_EQ(dying.text(), warning + "0");
  EXPECT_EQ(settle(dying), 32);  // 30 deletions, the completing step, the removal
  EXPECT_EQ(dying.text(), "");
  timeAt(7.0);
  EXPECT_EQ(dying.decompte, -1);
}

TEST_F(TextPanelsTest, FinishingTheWarningWhileTypedErasesItAndNoTickFollows) {
  PlatformDyingDisplay dying(nullptr);
  dying.start();
  // At two frames a character, 20 updates type the first 10 characters, "LEAVE YOUR".
  for (int i = 0; i < 20; ++i) dying.update();
  EXPECT_EQ(dying.text(), "LEAVE YOUR");
  dying.finish();
  settle(dying);
  EXPECT_EQ(dying.text(), "");
  for (double t = 1; t <= 8; t += 1) timeAt(t);
  EXPECT_EQ(dying.text(), "");
  // Finishing during typing stops the countdown, so decompte stays at 5 through eight seconds.
  EXPECT_EQ(dying.decompte, 5);
}

TEST_F(TextPanelsTest, NewBestAlertIsCentredThenTypedAndLeavesByLines) {
  NewHiscoreAlert alert(nullptr);
  alert.start();
  EXPECT_EQ(alert.text(), "");
  EXPECT_TRUE(alert.onstage);
  settle(alert);
  EXPECT_EQ(alert.text(), "NEW HIGHSCORE !!!");
  const double tw = alert.terminal->textWidth;
  const double th = alert.terminal->textHeight;
  // The alert is centred on the 1200 × 700 screen, with x moved 25 further left.
  EXPECT_NEAR(alert.x, (1200 - tw) / 2 - 25, 1.0);
  EXPECT_NEAR(alert.y, (700 - th) / 2, 1.0);

  alert.finish();
  // One line, at one step every three frames: two clearLine calls and the completion.
  int frames = 0;
  while (!alert.text().empty()) {
    alert.update();
    ++frames;
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(settle(alert), 7);
}

}  // namespace
