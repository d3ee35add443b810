/*
 * Registers the class under its runtime name, derived from the base object class, with no members.
 */
#include "corvel/utils/ModlibInfoBuilder.hpp"

namespace corvel::utils {

const rt::ClassInfo& ModlibInfoBuilder::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.utils.ModlibInfoBuilder", &rt::Object::staticClassInfo());
  return info;
}

}  // namespace corvel::utils
