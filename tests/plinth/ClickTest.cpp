/*
 * Sends mouse presses through a Stage and checks which display object gets the resulting click,
 * and what hitTest and stageBounds report. The fixture places a sprite at (10, 10) holding a 16 ×
 * 16 bitmap at its origin and a 50 × 14 text field 20 to the right, so on the stage the bitmap
 * covers x 10–26 and the field x 30–80, both starting at y 10. press sends one MOUSE_DOWN or
 * MOUSE_UP at stage coordinates; click sends both at the same point.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "plinth/display/Bitmap.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/HitTest.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/MouseEvent.hpp"
#include "plinth/system/System.hpp"
#include "plinth/text/TextField.hpp"

namespace plinth::display {
namespace {

using events::MouseEvent;

class ClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stage = std::make_shared<Stage>(200, 200, 60, 0);
    line = std::make_shared<Sprite>();
    line->x = 10;
    line->y = 10;
    icon = std::make_shared<Bitmap>(std::make_shared<BitmapData>(16, 16));
    field = std::make_shared<text::TextField>();
    field->x = 20;
    field->set_width(50);
    field->set_height(14);
    line->addChild(icon);
    line->addChild(field);
    stage->addChild(line);
  }
  void press(double x, double y, bool down) {
    MouseEvent e(down ? MouseEvent::MOUSE_DOWN : MouseEvent::MOUSE_UP, x, y);
    stage->dispatchEvent(e);
  }
  void click(double x, double y) {
    press(x, y, true);
    press(x, y, false);
  }

  std::shared_ptr<Stage> stage;
  std::shared_ptr<Sprite> line;
  std::shared_ptr<Bitmap> icon;
  std::shared_ptr<text::TextField> field;
};

TEST_F(ClickTest, AClickReachesTheObjectUnderThePointerThroughItsParentsCapture) {
  std::vector<std::string> heard;
  line->addEventListener(
      MouseEvent::CLICK,
      [&](events::Event& e) {
        heard.push_back(e.target == field.get() ? "field" : e.target == icon.get() ? "icon" : "other");
      },
      true);
  // (35, 15) lands in the field and (12, 12) in the bitmap; the sprite's capture listener sees
  // each click with the hit object as its target.
  click(35, 15);
  click(12, 12);
  click(150, 150);  // nothing there
  EXPECT_EQ(heard, (std::vector<std::string>{"field", "icon"}));
}

TEST_F(ClickTest, NoClickWhenReleasedOverAnotherObjectOrHidden) {
  int clicks = 0;
  line->addEventListener(
      MouseEvent::CLICK, [&](events::Event&) { ++clicks; }, true);
  // Pressing over the field and releasing over the bitmap must not produce a click, and a hidden
  // field must not be hit at all.
  press(35, 15, true);
  press(12, 12, false);
  field->visible = false;
  click(35, 15);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ClickTest, TheTopmostObjectWinsAndMasksClipHits) {
  auto cover = std::make_shared<Bitmap>(std::make_shared<BitmapData>(100, 100));
  stage->addChild(cover);
  EXPECT_EQ(hitTest(*stage, 35, 15), cover.get());
  stage->removeChild(cover);
  auto clip = std::make_shared<Sprite>();
  // The mask is drawn in the sprite's local space, so it covers stage x 10–40: (35, 15) is inside
  // both the mask and the field, while (55, 15) is in the field but outside the mask.
  clip->graphics->drawRect(0, 0, 30, 30);
  line->addChild(clip);
  line->mask = clip;
  EXPECT_EQ(hitTest(*stage, 35, 15), field.get());
  EXPECT_EQ(hitTest(*stage, 55, 15), nullptr);  // the field goes on beyond the mask
  // The width of 70 runs from the bitmap's left edge at 10 to the field's right edge at 80, so the
  // mask does not shrink the reported bounds.
  EXPECT_EQ(stageBounds(*line)->width, 70);
}

TEST(SystemTest, MemoryIsTheProcessFigureUnlessASourceIsSet) {
  EXPECT_GT(system::System::get_totalMemory(), 0);
  // Once a source is set, totalMemory reports whatever the callback returns instead of the process
  // figure.
  system::System::setMemorySource([] { return 42.0; });
  EXPECT_EQ(system::System::get_totalMemory(), 42);
}

}  // namespace
}  // namespace plinth::display
