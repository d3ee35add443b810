#pragma once
// The runtime's share of the program's class list: no class of its own, and
// the resetter of its process-wide state.
#include "rt/Object.hpp"

namespace rt {

// Its resetter restores the default trace output and reseeds the C library's
// generator as a new process has it (srand(1)).
const LayerClasses& layerClasses();

}  // namespace rt
