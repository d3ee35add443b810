#include "game/Main.hpp"

#include "corvel/CV.hpp"
#include "corvel/Scene.hpp"

const rt::ClassInfo& Main::staticClassInfo() {
  static const rt::ClassInfo info("Main", &corvel::Engine::staticClassInfo(), {}, [](rt::ClassInfo& c) {
    c.initStatics = [] {
      naturalWidth = naturalHeight = 0;
      scaleMode.clear();
      initiated = false;
    };
  });
  return info;
}

Main::Main(int width, int height, const std::string& mode) : corvel::Engine() {
  naturalWidth = width;
  naturalHeight = height;
  scaleMode = mode;
}

std::shared_ptr<Main> Main::main() { return corvel::Engine::create<Main>(1200, 700, "noscale"); }

void Main::init() {
  corvel::CV::defaultFont = "font/uni0553-webfont.ttf";
  set_scene(std::make_shared<corvel::Scene>());
  initiated = true;
}
