/*
 * Builds a style by writing each field of an options record onto a fresh text format, failing on
 * any field name the format's class lacks.
 */
#include "corvel/graphics/StyleType.hpp"

#include "rt/Error.hpp"

namespace corvel::graphics {

StyleType StyleType::fromTextOptions(const rt::Record& options) {
  auto format = std::make_shared<plinth::text::TextFormat>();
  for (const auto& [name, value] : options.fields) {
    if (!format->classInfo().findMember(name)) rt::fail("\"" + name + kNotAProperty);
    rt::setField(*format, name, value, rt::Access::Plain);
  }
  return StyleType(format);
}

}  // namespace corvel::graphics
