// The console's panels are stacked in one order, the timings only in the wide
// layout; each panel's parts sit in their own container.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ConsoleFixture.hpp"

namespace console_test {
namespace {

using plinth::display::DisplayObject;
using plinth::display::DisplayObjectContainer;

using ConsolePanelsTest = ConsoleFixture;

// Collects the children's raw pointers in display order, so a whole stack can be compared with one
// equality.
std::vector<const DisplayObject*> childrenOf(const DisplayObjectContainer& parent) {
  std::vector<const DisplayObject*> out;
  for (const auto& child : parent.children()) out.push_back(child.get());
  return out;
}

TEST_F(ConsolePanelsTest, ThePanelsStackBackdropFirstAndButtonsOnTop) {
  // 419 and 420 lie on either side of BIG_WIDTH_THRESHOLD. Only the wider run inserts the timing
  // panel, between the layer list and the log panel.
  for (int width : {419, 420}) {
    // The engine is torn down and rebuilt at each width, so the second layout is built from
    // scratch.
    restart(width, 700);
    console->enable();
    const auto& c = *console;
    std::vector<const DisplayObject*> expected{c._back.get(), c._entScreen.get(), c._entRead.get(),
                                               c._fpsRead.get(), c._layerList.get()};
    if (width >= corvel::debug::Console::BIG_WIDTH_THRESHOLD) expected.push_back(c._fpsInfo.get());
    for (const auto* p : {c._logRead.get(), c._debRead.get(), c._butRead.get()}) expected.push_back(p);
    // Child order is drawing order: the backdrop is drawn first and the buttons end up on top.
    EXPECT_EQ(childrenOf(*c._sprite), expected) << width;

    using Parts = std::vector<const DisplayObject*>;
    EXPECT_EQ(childrenOf(*c._entScreen), Parts{c._entSelect.get()});
    EXPECT_EQ(childrenOf(*c._fpsRead), (Parts{c._fpsReadText.get(), c._memReadText.get()}));
    EXPECT_EQ(childrenOf(*c._fpsInfo), (Parts{c._fpsInfoText0.get(), c._fpsInfoText1.get()}));
    EXPECT_EQ(childrenOf(*c._logRead), (Parts{c._logReadText0.get(), c._logReadText1.get()}));
    EXPECT_EQ(childrenOf(*c._debRead), (Parts{c._debReadText0.get(), c._debReadText1.get()}));
    EXPECT_EQ(childrenOf(*c._butRead), (Parts{c._butDebug.get(), c._butOutput.get(), c._butPlay.get(),
                                              c._butPause.get(), c._butStep.get()}));
  }
}

}  // namespace
}  // namespace console_test
