// This binary's class list: the plinth layer's and those of the layers below it.
#include "support/ClassList.hpp"

#include "plinth/LayerClasses.hpp"
#include "rt/LayerClasses.hpp"
#include "rt/Object.hpp"

void testing_support::registerClassList() {
  rt::ClassRegistry::addLayers({&plinth::layerClasses(), &rt::layerClasses()});
}
