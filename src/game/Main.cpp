#include "game/Main.hpp"

#include "corvel/CV.hpp"
#include "engine/KScene.hpp"

const rt::ClassInfo& Main::staticClassInfo() {
  static const rt::ClassInfo info("Main", &engine::KEngine::staticClassInfo(), {},
                                  [](rt::ClassInfo& c) { c.initStatics = [] { initiated = false; }; });
  return info;
}

Main::Main(int width, int height, const std::string& mode) : engine::KEngine(width, height, mode) {}

std::shared_ptr<Main> Main::main() { return corvel::Engine::create<Main>(1200, 700, "noscale"); }

void Main::init() {
  corvel::CV::defaultFont = "font/uni0553-webfont.ttf";
  set_scene(std::make_shared<engine::KScene>());
  initiated = true;
}

void Main::onResize(plinth::events::Event&) { resizeNoScale(); }
