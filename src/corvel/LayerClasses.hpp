#pragma once
// The framework's share of the program's class list (see rt::LayerClasses):
// its classes in the program's registration order, each before its base, and
// com.corvel.Engine, its link in the application's class chain. Its statics
// all belong to those classes: it has no resetter.
#include "rt/Object.hpp"

namespace corvel {

const rt::LayerClasses& layerClasses();

}  // namespace corvel
