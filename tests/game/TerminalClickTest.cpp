/*
 * Drives a Terminal through simulated pointer frames to check clickable and hover-linked lines.
 * Each frameAt call moves the pointer, changes the button state only when it differs, runs one
 * update and ends the frame. A press and its release therefore fall on separate frames, and the
 * zone sees them in that order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/InputFixture.hpp"
#include "engine/KText.hpp"
#include "game/prototypes/Terminal.hpp"

namespace {

using prototypes::Terminal;

// Lines of a 3-line text measured 65 high are 20 apart: line 1 spans y 25 to 41.
class TerminalClickTest : public engine::testing::InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    t_ = std::make_shared<Terminal>(0, 0, 16);
    t_->setText("zero\none\ntwo");
    // A fixed text height makes line positions predictable; the fixture comment gives the spacing.
    t_->terminal->textHeight = 65;
  }
  void TearDown() override {
    t_.reset();
    InputFixture::TearDown();
  }
  void frameAt(double x, double y, bool held) {
    pointer(x, y);
    // The button changes only on a real state change, so a held button is not pressed again on
    // every frame.
    if (held != corvel::utils::Input::mouseDown) button(held);
    t_->update();
    endFrame();
  }
  std::shared_ptr<Terminal> t_;
};

TEST_F(TerminalClickTest, AClickOnALinkedLineRunsItsReleaseOnly) {
  int released = 0;
  t_->linkLine(
      1, [&] { ++released; }, nullptr, nullptr, 200);
  frameAt(50, 10, false);  // over line 0
  frameAt(50, 10, true);
  frameAt(50, 10, false);
  EXPECT_EQ(released, 0);
  // x 199 is just inside the 200-wide zone given to linkLine.
  frameAt(199, 30, false);
  frameAt(199, 30, true);
  frameAt(199, 30, false);
  EXPECT_EQ(released, 1);
  t_->removeLinks();
  frameAt(199, 30, true);
  frameAt(199, 30, false);
  EXPECT_EQ(released, 1);
}

TEST_F(TerminalClickTest, HoveringRetypesTheLineStartingInTheSameFrame) {
  t_->linkHoverLine(1, 200, "> one", "one");
  // The hover retyping starts in the same frame: "one" has already lost one character.
  frameAt(50, 30, false);
  EXPECT_EQ(t_->text(), "zero\non\ntwo");
  for (int i = 0; i < 3; ++i) frameAt(50, 30, false);  // two more deletions, then the switching step
  EXPECT_EQ(t_->text(), "zero\n\ntwo");
  frameAt(50, 30, false);
  EXPECT_EQ(t_->text(), "zero\n>\ntwo");
  // Leaving mid-way erases what stands and types the normal text.
  frameAt(500, 300, false);
  for (int i = 0; i < 20; ++i) frameAt(500, 300, false);
  EXPECT_EQ(t_->text(), "zero\none\ntwo");
  EXPECT_TRUE(t_->actions.empty());
}

}  // namespace
