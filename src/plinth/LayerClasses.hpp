#pragma once
// The platform kit's share of the program's class list: none of its classes
// stands in the list, and its resetter puts the kit's process-wide state back
// to what a new process has.
#include "rt/Object.hpp"

namespace plinth {

// Its resetter halts every sound and drops the completions not delivered,
// drops the stage and the root, forgets the package, the window request, the
// test clock, frame limit and web opener, the asset libraries and their
// cache, the registered fonts, the open stores, the transport of web loads
// (cancelling the loads in flight), the fixed screen density and memory
// figure, the touch support, the mouse's backend (the cursor shown) and the
// stage's rotation hook.
const rt::LayerClasses& layerClasses();

}  // namespace plinth
