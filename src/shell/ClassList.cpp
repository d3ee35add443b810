// The program's classes in their one fixed registration order: every class
// stands before its base, so running the static initialisers in reverse sets
// a base's statics before any subclass's initialiser sees them. Each layer
// lists its own classes; the program's list is theirs, the top layer first,
// with the asset classes between the layers' classes and their links in the
// application's class chain, and the shell's own class last of all.
#include "corvel/LayerClasses.hpp"
#include "engine/LayerClasses.hpp"
#include "game/LayerClasses.hpp"
#include "plinth/LayerClasses.hpp"
#include "rt/LayerClasses.hpp"
#include "rt/Object.hpp"
#include "shell/ApplicationMain.hpp"
#include "shell/EmbeddedAssets.hpp"

namespace shell {

void registerClasses() {
  registerEmbeddedResources();
  rt::ClassRegistry::addLayers({&game::layerClasses(), &engine::layerClasses(), &corvel::layerClasses(),
                                &plinth::layerClasses(), &rt::layerClasses()},
                               embeddedAssetClasses());
  rt::ClassRegistry::add(ApplicationMain::staticClassInfo());
}

}  // namespace shell
