// The game's executable with a test hook: BRIMVEX_TEST_HOOK picks a scripted
// scenario, so tests can check exit statuses and outputs of the real start-up.
// The product binary has no such hook.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "RobustRun.hpp"
#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Scene.hpp"
#include "game/Main.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "rt/Error.hpp"
#include "rt/Object.hpp"
#include "shell/ApplicationMain.hpp"

namespace {

// Counts frames on the stage and runs an action at a given one.
void atFrame(int frame, std::function<void()> action) {
  auto count = std::make_shared<int>(0);
  plinth::Lib::stage()->addEventListener(plinth::events::Event::ENTER_FRAME,
                                         [count, frame, action](plinth::events::Event&) {
                                           if (++*count == frame) action();
                                         });
}

void closeWindow() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

}  // namespace

int main() {
  const char* env = std::getenv("BRIMVEX_TEST_HOOK");
  std::string hook = env ? env : "";
  if (hook == "static-error") {
    ApplicationMain::startupHook = [] {
      static rt::ClassInfo failing("test.FailingStatics", &rt::Object::staticClassInfo());
      failing.initStatics = [] { rt::fail("statics failed"); };
      rt::ClassRegistry::add(failing);
    };
  } else if (hook == "frame-error") {
    ApplicationMain::readyHook = [] { atFrame(3, [] { rt::fail("frame failed"); }); };
  } else if (hook == "ready-error") {
    ApplicationMain::readyHook = [] { rt::fail("ready failed"); };
  } else if (robust_run::handles(hook)) {
    ApplicationMain::readyHook = robust_run::readyHook(hook);
  } else if (hook == "close") {
    ApplicationMain::readyHook = [] {
      atFrame(5, [] {
        auto* stage = plinth::Lib::stage();
        const auto& req = plinth::Lib::windowRequest();
        std::printf("window %dx%d fps %g color %06X flags %d title %s\n", req.width, req.height,
                    req.frameRate, req.color, req.flags, req.title.c_str());
        std::printf("stage %dx%d fps %g\n", stage->stageWidth(), stage->stageHeight(), stage->frameRate());
        std::printf("scene switched %d initiated %d font %s\n",
                    corvel::CV::engine->get_scene() != nullptr &&
                        corvel::CV::engine->sceneStack().size() == 1 &&
                        corvel::CV::engine->sceneStack().front() == corvel::CV::engine->get_scene(),
                    Main::initiated, corvel::CV::defaultFont.c_str());
        closeWindow();
      });
    };
  }
  return ApplicationMain::run();
}
