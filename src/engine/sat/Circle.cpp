/*
 * Registers the kit circle's class info under Shape, with no reflected members and no factory.
 */
#include "engine/sat/Circle.hpp"

namespace engine::sat {

const rt::ClassInfo& Circle::staticClassInfo() {
  static const rt::ClassInfo info("engine.sat.Circle", &Shape::staticClassInfo());
  return info;
}

}  // namespace engine::sat
