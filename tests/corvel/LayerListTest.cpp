/*
 * Checks the debug console's layer panel. LayerList shows one label per layer holding entities,
 * plus a final Masks label. While the console is paused, clicks on those labels toggle layer
 * visibility and debug drawing. ConsoleFixture supplies the console, engine and entities, along
 * with the click, button, key and frame helpers.
 */
#include <gtest/gtest.h>

#include "ConsoleFixture.hpp"
#include "corvel/debug/LayerList.hpp"

namespace console_test {
namespace {

using corvel::debug::LayerLabel;
using corvel::debug::LayerList;
using corvel::debug::MaskLabel;

using LayerListTest = ConsoleFixture;

// The lines of the panel in child order: text and y.
std::vector<std::pair<std::string, double>> lines(const LayerList& list) {
  // Only VisibleLabel children are collected, so other children of the panel are skipped.
  std::vector<std::pair<std::string, double>> out;
  for (const auto& child : list.children())
    if (auto* label = dynamic_cast<corvel::debug::VisibleLabel*>(child.get()))
      out.emplace_back(label->label->get_text(), label->y);
  return out;
}

TEST_F(LayerListTest, SetListsTheLayersHoldingEntitiesInOrderThenMasks) {
  LayerList list;
  using Lines = std::vector<std::pair<std::string, double>>;
  // Pairs are a layer and its entity count. Layers come out in ascending order, 20 apart starting
  // at y 5. A layer with no entities is left out, and Masks comes last.
  list.set({{0, 3}, {-2, 1}, {5, 0}});
  EXPECT_EQ(lines(list), (Lines{{"Layer -2 [1]", 5}, {"Layer 0 [3]", 25}, {"Masks", 45}}));
  list.set({{0, 3}, {-2, 1}, {5, 0}});
  // Setting the same layers again keeps the positions, but Masks now comes first among the
  // children.
  EXPECT_EQ(lines(list), (Lines{{"Masks", 45}, {"Layer -2 [1]", 5}, {"Layer 0 [3]", 25}}));
  list.set({});
  // With no layers, only Masks remains, moved up to y 5, and no layer labels are kept.
  EXPECT_EQ(lines(list), (Lines{{"Masks", 5}}));
  EXPECT_TRUE(list._labels.empty());
  EXPECT_EQ(list.get_width(), 250);
  EXPECT_EQ(list.get_height(), 400);
  // A label made without a count shows 0.
  EXPECT_EQ(LayerLabel(7, *list._textFormat).label->get_text(), "Layer 7 [0]");
}

TEST_F(LayerListTest, ClickingAHiddenLayerShowsItAndRedrawsAtOnce) {
  addEntity(100, 100, 3);
  addEntity(120, 100, 0);
  CV::get_scene()->showLayer(3, false);
  pauseIntoDebug();
  auto& list = *console->_layerList;
  ASSERT_TRUE(list.visible);
  auto label = list._labels.at(3);
  // A hidden layer's label starts with its inactive icon attached.
  EXPECT_FALSE(label->display);
  EXPECT_EQ(label->inactive->parent(), label.get());
  EXPECT_EQ(console->SCREEN_LIST.size(), 1u);
  int renders = engine->renders;
  plinth::geom::Point at = label->label->localToGlobal(plinth::geom::Point(5, 5));
  click(at.x, at.y);
  EXPECT_TRUE(label->display);
  EXPECT_EQ(label->active->parent(), label.get());
  EXPECT_EQ(label->inactive->parent(), nullptr);
  EXPECT_TRUE(CV::get_scene()->layerVisible(3));
  // The click makes the layer visible, swaps the icons and renders again at once, although the
  // console is paused.
  EXPECT_GT(engine->renders, renders);
  EXPECT_EQ(console->SCREEN_LIST.size(), 2u);
}

TEST_F(LayerListTest, ClickingMasksTwiceRestoresDebugDrawAndTheIcon) {
  pauseIntoDebug();
  auto mask = console->_layerList->_maskLabel;
  ASSERT_NE(mask, nullptr);
  plinth::geom::Point at = mask->label->localToGlobal(plinth::geom::Point(5, 5));
  click(at.x, at.y);
  // Each click on Masks flips debug drawing and the label together, and the second click puts back
  // the active icon.
  EXPECT_FALSE(console->debugDraw);
  EXPECT_FALSE(mask->display);
  click(at.x, at.y);
  EXPECT_TRUE(console->debugDraw);
  EXPECT_TRUE(mask->display);
  EXPECT_EQ(mask->active->parent(), mask.get());
}

TEST_F(LayerListTest, AToggleKeyBetweenTheSameFramesAsAMasksClickTogglesOnce) {
  pauseIntoDebug();
  auto mask = console->_layerList->_maskLabel;
  plinth::geom::Point at = mask->label->localToGlobal(plinth::geom::Point(5, 5));
  // The button goes down in one frame, and the toggle key and the button's release share the next.
  button(at.x, at.y, true);
  frame();
  key(console->toggleKey, true);
  button(at.x, at.y, false);
  frame();
  // The Masks click still takes effect once, and the toggle key unpauses the console.
  EXPECT_FALSE(console->debugDraw);
  EXPECT_FALSE(console->get_paused());
}

TEST_F(LayerListTest, APressOnThePanelKeepsTheSelection) {
  auto a = addEntity(100, 100);
  pauseIntoDebug();
  console->SELECT_LIST = {a};
  auto mask = console->_layerList->_maskLabel;
  plinth::geom::Point at = mask->label->localToGlobal(plinth::geom::Point(5, 5));
  // A click on the panel leaves the selection alone.
  click(at.x, at.y);
  EXPECT_EQ(console->SELECT_LIST.size(), 1u);
}

}  // namespace
}  // namespace console_test
