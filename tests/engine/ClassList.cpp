// This binary's class list: the engine layer's and those of the layers below it.
#include "support/ClassList.hpp"

#include "corvel/LayerClasses.hpp"
#include "engine/LayerClasses.hpp"
#include "plinth/LayerClasses.hpp"
#include "rt/LayerClasses.hpp"
#include "rt/Object.hpp"

void testing_support::registerClassList() {
  rt::ClassRegistry::addLayers(
      {&engine::layerClasses(), &corvel::layerClasses(), &plinth::layerClasses(), &rt::layerClasses()});
}
