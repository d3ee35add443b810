/*
 * Checks the Terminal's queue of timed text actions: typing, untyping, refreshing a line and
 * clearing line by line. Each update advances every queued action one frame. Speed is the number
 * of frames per step and is fixed when an action is queued, and an optional doAfter callback runs
 * when the action completes. run(n) records the text after each update, so tests compare whole
 * frame-by-frame sequences. Line queries, immediate clears and line links are checked on the same
 * object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/EngineFixture.hpp"
#include "engine/KText.hpp"
#include "engine/Zone.hpp"
#include "game/prototypes/Terminal.hpp"

namespace {

using prototypes::Terminal;

class TerminalTest : public engine::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    start(1200, 700, 1200, 700);
    t_ = std::make_shared<Terminal>();
  }
  void TearDown() override {
    t_.reset();
    EngineFixture::TearDown();
  }
  std::string text() const { return t_->text(); }
  // Runs n updates and records the text after each.
  std::vector<std::string> run(int n) {
    std::vector<std::string> seen;
    for (int i = 0; i < n; ++i) {
      t_->update();
      seen.push_back(text());
    }
    return seen;
  }
  std::shared_ptr<Terminal> t_;
};

// At speed 2 a character appears every second frame (frames 2, 4 and 6). The completing step also
// takes two frames, so doAfter fires on frame 8 and the action leaves the queue in that same
// update.
TEST_F(TerminalTest, TypingAtSpeedTwoShowsUpperCaseLettersEveryOtherFrameThenCompletes) {
  int done = 0;
  int doneAt = 0;
  int frame = 0;
  t_->upperCase();
  t_->setSpeed(2);
  t_->typeText("abc", std::nullopt, [&] {
    ++done;
    doneAt = frame;
  });
  std::vector<std::string> seen;
  for (frame = 1; frame <= 9; ++frame) {
    t_->update();
    seen.push_back(text());
    EXPECT_EQ(t_->actions.size(), frame <= 8 ? 1u : 0u) << "after update " << frame;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", "A", "A", "AB", "AB", "ABC", "ABC", "ABC", "ABC"}));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(doneAt, 8);
  EXPECT_TRUE(t_->actions.empty());
}

struct StepCase {
  const char* name;
  std::string start;
  int32_t speed;
  std::function<void(Terminal&, rt::Fn<void()>)> queue;
  int steps;  // updates at speed 1 until doAfter, completing step included
  std::string end;
};

// Step counts in the cases: typing L characters takes L + 1 (empty text takes 1); untyping L takes
// L + 1. A refresh takes A erasures, one switching step, B typed characters and one completion.
// Clearing by line takes the number of lines plus 2, counting empty text as one line. Steps are
// multiplied by the speed: "a\nb\n" has 3 lines, so 5 steps × 3 frames = 15.
TEST_F(TerminalTest, EachKindTakesItsNumberOfSteps) {
  const StepCase cases[] = {
      {"type L=4", "", 1, [](Terminal& t, rt::Fn<void()> f) { t.typeText("abcd", std::nullopt, f); }, 5,
       "abcd"},
      {"type empty", "x", 1, [](Terminal& t, rt::Fn<void()> f) { t.typeText("", std::nullopt, f); }, 1, "x"},
      {"type speed 3", "", 3, [](Terminal& t, rt::Fn<void()> f) { t.typeText("ab", std::nullopt, f); }, 9,
       "ab"},
      {"untype L=3", "xxabc", 1, [](Terminal& t, rt::Fn<void()> f) { t.untypeText("abc", f); }, 4, "xx"},
      {"refresh A=2 B=3", "a\nbb\nc", 1, [](Terminal& t, rt::Fn<void()> f) { t.refreshLine(1, "XYZ", f); }, 7,
       "a\nXYZ\nc"},
      {"dellines N=2", "A\nB", 1, [](Terminal& t, rt::Fn<void()> f) { t.clearAllByLine(f); }, 4, ""},
      {"dellines empty", "", 1, [](Terminal& t, rt::Fn<void()> f) { t.clearAllByLine(f); }, 3, ""},
      {"dellines N=3 speed 3", "a\nb\n", 3, [](Terminal& t, rt::Fn<void()> f) { t.clearAllByLine(f); }, 15,
       ""},
  };
  for (const auto& c : cases) {
    t_->stopAll();
    t_->setText(c.start);
    t_->setSpeed(c.speed);
    int doneAt = 0;
    int frame = 0;
    // The lambda captures frame by reference, so doneAt records the update during which doAfter
    // ran.
    c.queue(*t_, [&] { doneAt = frame; });
    // Stops as soon as doAfter fires. Three spare updates let a count that runs too long show up
    // as a mismatch instead of running on, and a doAfter that never fires leaves doneAt at 0.
    for (frame = 1; frame <= c.steps + 3 && doneAt == 0; ++frame) t_->update();
    EXPECT_EQ(doneAt, c.steps) << c.name;
    EXPECT_EQ(text(), c.end) << c.name;
  }
}

TEST_F(TerminalTest, DeletingByLinesRemovesLinesFromTheBottomWithAnIdleStepForAFinalBreak) {
  t_->setText("A\nB");
  t_->clearAllByLine();
  // "B" goes on the first update and leaves "A\n". The remaining break takes an idle step before
  // the last line goes on the third update.
  EXPECT_EQ(run(4), (std::vector<std::string>{"A\n", "A\n", "", ""}));
}

TEST_F(TerminalTest, RefreshErasesFromTheEndOfItsLineThenTypes) {
  t_->setText("top\nab\nend");
  t_->refreshLine(1, "xy");
  EXPECT_EQ(run(6), (std::vector<std::string>{"top\na\nend", "top\n\nend", "top\n\nend", "top\nx\nend",
                                              "top\nxy\nend", "top\nxy\nend"}));
}

TEST_F(TerminalTest, InsertionPositions) {
  const std::pair<std::function<void(Terminal&)>, std::string> cases[] = {
      {[](Terminal& t) { t.typeText("s", 1); }, "one\nstwo"},
      {[](Terminal& t) { t.typeText("!"); }, "one\ntwo!"},
      {[](Terminal& t) { t.typeTextAt("<", -5); }, "<one\ntwo"},
  };
  for (const auto& [queue, expected] : cases) {
    t_->setText("one\ntwo");
    queue(*t_);
    run(2);
    EXPECT_EQ(text(), expected);
  }
}

TEST_F(TerminalTest, PositionsAreNotAdjustedBetweenActions) {
  t_->setText("one\ntwo");
  t_->typeText("s", 1);
  t_->typeText("!");
  run(1);
  // "!" was queued for position 7, the end of "one\ntwo". The "s" inserted in the same update
  // shifts the text, so "!" lands before the final "o".
  EXPECT_EQ(text(), "one\nstw!o");
}

TEST_F(TerminalTest, UntypeMissesAndCaseMismatchQueueNothing) {
  t_->setText("HELLO");
  bool called = false;
  // A missing string returns -1 and queues nothing. The lowercase "hello" still misses "HELLO"
  // after upperCase.
  EXPECT_EQ(t_->untypeText("xyz", [&] { called = true; }), -1);
  t_->upperCase();
  EXPECT_EQ(t_->untypeText("hello", [&] { called = true; }), -1);
  EXPECT_TRUE(t_->actions.empty());
  run(10);
  EXPECT_FALSE(called);
  // A match returns its position, here 2; the erasure then takes 2 + 1 updates.
  EXPECT_EQ(t_->untypeText("LL"), 2);
  run(3);
  EXPECT_EQ(text(), "HEO");
}

TEST_F(TerminalTest, UntypeLineWithAndWithoutTheBreak) {
  t_->setText("A\nB");
  t_->untypeLine(1, true);
  run(3);
  EXPECT_EQ(text(), "A");
  t_->setText("A\nB");
  t_->untypeLine(1);
  run(2);
  EXPECT_EQ(text(), "A\n");
}

TEST_F(TerminalTest, LineQueries) {
  t_->setText("ab\ncde\nf");
  EXPECT_EQ(t_->getLines(), (std::vector<std::string>{"ab", "cde", "f"}));
  EXPECT_EQ(t_->getLine(99), "f");
  // Line indices past the end clamp to the last line, which starts at 7. A negative index gives
  // position 0 from getLinePos but nullopt from getLine.
  EXPECT_EQ(t_->getLinePos(99), 7);
  EXPECT_EQ(t_->getLinePos(1), 3);
  EXPECT_EQ(t_->getLinePos(0), 0);
  EXPECT_EQ(t_->getLinePos(-4), 0);
  EXPECT_EQ(t_->getLine(-1), std::nullopt);
  t_->setText("x\n");
  EXPECT_EQ(t_->getLines(), (std::vector<std::string>{"x", ""}));
  t_->clearAll();
  EXPECT_EQ(t_->getLines(), (std::vector<std::string>{""}));
}

TEST_F(TerminalTest, ClearLineWithAndWithoutTheBreak) {
  t_->setText("A\nB");
  t_->clearLine(0, true);
  EXPECT_EQ(text(), "B");
  t_->setText("A\nB");
  t_->clearLine(0);
  EXPECT_EQ(text(), "\nB");
}

TEST_F(TerminalTest, SpeedAppliesToActionsQueuedAfterwards) {
  t_->typeText("ab");
  t_->setSpeed(3);
  t_->typeText("cd");
  // Both were queued at position 0 of the empty text.
  EXPECT_EQ(run(6), (std::vector<std::string>{"a", "ab", "cab", "cab", "cab", "cdab"}));
}

TEST_F(TerminalTest, StopAllKeepsThePartialTextAndDropsTheDoAfter) {
  bool called = false;
  t_->typeText("abcdef", std::nullopt, [&] { called = true; });
  run(3);
  // Stopping keeps the three characters typed so far and drops the pending doAfter.
  t_->stopAll();
  run(10);
  EXPECT_EQ(text(), "abc");
  EXPECT_FALSE(called);
  EXPECT_TRUE(t_->actions.empty());
}

TEST_F(TerminalTest, ASecondRefreshOfTheSameLineReplacesTheFirst) {
  t_->setText("a\nb\nold");
  t_->refreshLine(2, "first");
  t_->refreshLine(2, "second");
  t_->refreshLine(1, "other");
  run(1);
  ASSERT_EQ(t_->actions.size(), 2u);
  EXPECT_EQ(t_->actions[0]->bufferText, "second");
  EXPECT_EQ(t_->actions[1]->bufferText, "other");
  run(40);
  EXPECT_EQ(text(), "a\nother\nsecond");
}

TEST_F(TerminalTest, ADoAfterQueueingMoreStartsNextFrame) {
  t_->typeText("a", std::nullopt, [&] { t_->typeText("b"); });
  // The doAfter of "a" runs on update 2 and queues "b", which types its first character on update
  // 3.
  EXPECT_EQ(run(4), (std::vector<std::string>{"a", "a", "ab", "ab"}));
}

TEST_F(TerminalTest, ADoAfterDroppingTheQueueEndsTheWalk) {
  // The empty typing completes on the first update, and its doAfter clears the queue, "xy"
  // included, before "xy" types anything.
  t_->typeText("", std::nullopt, [&] { t_->stopAll(); });
  t_->typeText("xy");
  run(3);
  EXPECT_EQ(text(), "");
  EXPECT_TRUE(t_->actions.empty());
}

TEST_F(TerminalTest, AnUnknownModeNeverCompletes) {
  bool called = false;
  // An unrecognised mode never completes: it stays queued, and its callback is never called.
  t_->addAction("spin", "abc", 0, 0, [&] { called = true; });
  run(20);
  EXPECT_FALSE(called);
  EXPECT_EQ(t_->actions.size(), 1u);
}

TEST_F(TerminalTest, LinkLinePlacesAZoneOverTheLine) {
  t_ = std::make_shared<Terminal>(0, 0, 16);
  t_->setText("a\nb\nc");
  t_->terminal->textHeight = 65;
  t_->linkLine(
      1, [] {}, nullptr, nullptr, 200);
  ASSERT_EQ(t_->zones.size(), 1u);
  const auto& z = *t_->zones[0];
  EXPECT_EQ(z.relX, 0);
  EXPECT_EQ(z.relY, 25);
  EXPECT_EQ(z.L, 200);
  EXPECT_EQ(z.H, 16);
  EXPECT_EQ(z.shape, "rect");
  EXPECT_TRUE(static_cast<bool>(z.onRelease));
  EXPECT_FALSE(static_cast<bool>(z.onRollOver));

  t_->terminal->set_scale(2);
  t_->linkHoverLine(0, 100, "over", "out");
  ASSERT_EQ(t_->zones.size(), 2u);
  EXPECT_EQ(t_->zones[1]->relY, 10);
  EXPECT_EQ(t_->zones[1]->L, 200);
  EXPECT_EQ(t_->zones[1]->H, 32);
  t_->zones[1]->onRollOver();
  run(30);
  EXPECT_EQ(text(), "over\nb\nc");
  t_->removeLinks();
  EXPECT_TRUE(t_->zones.empty());
}

}  // namespace
