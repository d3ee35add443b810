/*
 * Supplies the runtime layer's class-list entry: no classes, only a state resetter.
 */
#include "rt/LayerClasses.hpp"

#include <cstdlib>

#include "rt/Trace.hpp"

namespace rt {

namespace {
void resetRuntimeState() {
  setTraceHandler(nullptr);
  std::srand(1);
}
}  // namespace

const LayerClasses& layerClasses() {
  // Built once; every caller gets the same object.
  static const LayerClasses layer{.classes = {}, .late = {}, .resetState = resetRuntimeState};
  return layer;
}

}  // namespace rt
