#pragma once
// The engine's share of the program's class list (see rt::LayerClasses): its
// classes in the program's registration order, each before its base, and
// engine.KEngine, its link in the application's class chain. Its statics all
// belong to those classes: it has no resetter.
#include "rt/Object.hpp"

namespace engine {

const rt::LayerClasses& layerClasses();

}  // namespace engine
