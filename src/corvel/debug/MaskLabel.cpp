#include "corvel/debug/MaskLabel.hpp"

#include "corvel/CV.hpp"
#include "corvel/debug/Console.hpp"

namespace corvel::debug {

const rt::ClassInfo& MaskLabel::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.debug.MaskLabel", &VisibleLabel::staticClassInfo());
  return info;
}

MaskLabel::MaskLabel(const plinth::text::TextFormat& format) : VisibleLabel(format) {
  label->set_text("Masks");
}

void MaskLabel::onClick(plinth::events::Event& event) {
  VisibleLabel::onClick(event);
  // Redraws at once. Not through the console's update: that runs in the next
  // frame anyway, and twice would take a key pressed meanwhile twice.
  CV::get_console()->set_debugDraw(display);
}

}  // namespace corvel::debug
