#pragma once
// The game's application object: built once by Main::main() with the natural
// size 1200 × 700, it sets the default font and puts the play scene on the
// engine's scene stack from init().
#include <memory>
#include <string>

#include "corvel/Engine.hpp"

class Main : public corvel::Engine {
  RT_CLASS
 public:
  Main(int width = 0, int height = 0, const std::string& scaleMode = "noscale");

  // Builds the application object; its init() has run when this returns.
  static std::shared_ptr<Main> main();

  void init() override;

  static inline int naturalWidth = 0;
  static inline int naturalHeight = 0;
  static inline std::string scaleMode;
  static inline bool initiated = false;
  int em = 10;
};
