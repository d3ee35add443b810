// This binary's class list: the game layer's and those of the layers below it.
// Not the shell's asset classes: a test that builds real game objects makes
// them reachable itself (support/EmbeddedAssets.hpp).
#include "support/ClassList.hpp"

#include "corvel/LayerClasses.hpp"
#include "engine/LayerClasses.hpp"
#include "game/LayerClasses.hpp"
#include "plinth/LayerClasses.hpp"
#include "rt/LayerClasses.hpp"
#include "rt/Object.hpp"

void testing_support::registerClassList() {
  rt::ClassRegistry::addLayers({&game::layerClasses(), &engine::layerClasses(), &corvel::layerClasses(),
                                &plinth::layerClasses(), &rt::layerClasses()});
}
