#pragma once
// The game's application object: built once by Main::main() with the natural
// size 1200 × 700, it sets the default font and puts the play scene on the
// engine's scene stack from init(). Every resize is laid out the "noscale" way.
#include <memory>
#include <string>

#include "engine/KEngine.hpp"

class Main : public engine::KEngine {
  RT_CLASS
 public:
  Main(int width = 0, int height = 0, const std::string& scaleMode = "noscale");

  // Builds the application object; its init() has run when this returns.
  static std::shared_ptr<Main> main();

  void init() override;
  void onResize(plinth::events::Event& event) override;

  // The game's own flag, apart from the framework engine's: true once init has built the play scene.
  static inline bool initiated = false;
};
