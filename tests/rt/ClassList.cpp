// This binary's class list: the runtime's own.
#include "support/ClassList.hpp"

#include "rt/LayerClasses.hpp"
#include "rt/Object.hpp"

void testing_support::registerClassList() { rt::ClassRegistry::addLayers({&rt::layerClasses()}); }
