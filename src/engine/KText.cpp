/*
 * Builds framework text through create, which makes the object with the passkey constructor and
 * then runs construct; the chaining setters forward to the base text's setters or change the
 * position and angle fields directly.
 */
#include "engine/KText.hpp"

#include "corvel/CV.hpp"

namespace engine {

const rt::ClassInfo& KText::staticClassInfo() {
  static const rt::ClassInfo info("engine.KText", &corvel::graphics::Text::staticClassInfo());
  return info;
}

std::shared_ptr<KText> KText::create(const std::string& text, double x, double y, int32_t size, int32_t color,
                                     const std::optional<std::string>& font) {
  auto t = std::make_shared<KText>(Key());
  t->construct(text, x, y, size, color, font);
  return t;
}

void KText::construct(const std::string& text, double x, double y, int32_t size, int32_t color,
                      const std::optional<std::string>& font) {
  auto options = std::make_shared<rt::Record>();
  options->fields["color"] = color;
  // The base gets size 0 by 0 and only the colour option; font, size and alignment are set
  // afterwards through the setters.
  Text::construct(text, x, y, 0, 0, options);
  set_font(font && !font->empty() ? *font : corvel::CV::defaultFont);
  set_size(size);
  set_align("left");
  // Position and angle are written again after the base construction, so they hold the given
  // values.
  this->x = x;
  this->y = y;
  angle = 0;
}

KText& KText::rotate(double a) {
  angle = a;
  return *this;
}

KText& KText::rotateBy(double a) {
  angle += a;
  return *this;
}

KText& KText::lineSpacing(int32_t n) {
  set_leading(n);
  return *this;
}

KText& KText::center() {
  set_align("center");
  return *this;
}

KText& KText::left() {
  set_align("left");
  return *this;
}

KText& KText::right() {
  set_align("right");
  return *this;
}

KText& KText::moveTo(double x, double y) {
  this->x = x;
  this->y = y;
  return *this;
}

KText& KText::moveBy(double dx, double dy) {
  x += dx;
  y += dy;
  return *this;
}

}  // namespace engine
