#include "corvel/debug/MaskLabel.hpp"

#include "corvel/CV.hpp"
#include "corvel/debug/Console.hpp"

namespace corvel::debug {

const rt::ClassInfo& MaskLabel::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.debug.MaskLabel", &VisibleLabel::staticClassInfo());
  return info;
}

MaskLabel::MaskLabel(const plinth::text::TextFormat& format) : VisibleLabel(format) { label->set_text("Masks"); }

void MaskLabel::onClick(plinth::events::Event& event) {
  VisibleLabel::onClick(event);
  auto console = CV::get_console();
  console->set_debugDraw(display);
  console->update();
}

}  // namespace corvel::debug
