#pragma once
// Everything that runs before the game's own code: runtime boot, class
// start-up, the package record and the window request. Main::main() is
// called from the window-ready callback.
#include <functional>

#include "rt/Object.hpp"

class ApplicationMain {
 public:
  static const rt::ClassInfo& staticClassInfo();

  // The process entry: returns 0 after the window closes normally, -1 after
  // any exception escaping the start-up ("Error : <text>" on standard output).
  static int run();
  static void main();

  // Test builds only: runs at the end of the class start-up.
  static inline std::function<void()> startupHook;
  // Test builds only: runs after Main::main() inside the window-ready callback.
  static inline std::function<void()> readyHook;
};

namespace shell {
// Registers the embedded resource table, then every class of the program in
// its fixed order (each before its base), built from the layers' own lists
// (rt::LayerClasses). The static initialisers are run afterwards by
// rt::ClassRegistry::runStaticInitialisers(), bases first.
void registerClasses();
}  // namespace shell
