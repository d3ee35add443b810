/*
 * Builds a panel line from two eye bitmaps and a text field, and keeps the shown icon in step with
 * the display flag. Clicks flip the flag through onClick, and set_display swaps which of the two
 * bitmaps is a child.
 */
#include "corvel/debug/VisibleLabel.hpp"

#include "plinth/Assets.hpp"
#include "plinth/events/MouseEvent.hpp"

namespace corvel::debug {

const rt::ClassInfo& VisibleLabel::staticClassInfo() {
  static const rt::ClassInfo info(
      "com.corvel.debug.VisibleLabel", &plinth::display::Sprite::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member m;
        m.get = [](rt::Object& o) { return rt::Value(static_cast<VisibleLabel&>(o).display); };
        m.set = [](rt::Object& o, const rt::Value& v) {
          static_cast<VisibleLabel&>(o).set_display(v.toBool());
        };
        m.plainGet = m.get;
        // The plain setter writes the flag only and leaves the icons as they are.
        m.plainSet = [](rt::Object& o, const rt::Value& v) {
          static_cast<VisibleLabel&>(o).display = v.toBool();
        };
        c.addMember("display", m);
      });
  return info;
}

VisibleLabel::VisibleLabel(const plinth::text::TextFormat& format)
    : active(std::make_shared<plinth::display::Bitmap>(
          plinth::Assets::getBitmapData("graphics/debug/console_visible.png"))),
      inactive(std::make_shared<plinth::display::Bitmap>(
          plinth::Assets::getBitmapData("graphics/debug/console_hidden.png"))),
      label(std::make_shared<plinth::text::TextField>()) {
  label->set_defaultTextFormat(format);
  label->selectable = false;
  // The text sits 24 to the right of the icon, in a 150 by 14 box.
  label->set_width(150);
  label->set_height(14);
  label->x = 24;
  label->y = 2;
  x = 6;
  // Only the open eye is added here, matching display's starting value of true.
  addChild(active);
  addChild(label);
  // On the line itself in the capture phase: a click on the icon or on the
  // text reaches it on the way down.
  addEventListener(
      plinth::events::MouseEvent::CLICK, [this](plinth::events::Event& e) { onClick(e); }, true, 0);
}

bool VisibleLabel::set_display(bool value) {
  // An unchanged value returns early, so the icon is not added a second time.
  if (value == display) return value;
  display = value;
  if (value) {
    // Each icon is removed only if it is a child here, so the swap works from either state.
    if (inactive->parent() == this) removeChild(inactive);
    addChild(active);
  } else {
    if (active->parent() == this) removeChild(active);
    addChild(inactive);
  }
  return value;
}

void VisibleLabel::onClick(plinth::events::Event&) { set_display(!display); }

}  // namespace corvel::debug
