// The game's executable with a test hook: BRIMVEX_TEST_HOOK picks a scripted
// scenario, so tests can check exit statuses and outputs of the real start-up.
// The product binary has no such hook.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "RobustRun.hpp"
#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/Scene.hpp"
#include "game/Main.hpp"
#include "game/managers/SoundBank.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/KeyboardEvent.hpp"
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

void pressKey(SDL_Keycode key, SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
  event.key.keysym.sym = key;
  event.key.keysym.scancode = scancode;
  SDL_PushEvent(&event);
}

// The scenarios' failure: an rt::Error, or what BRIMVEX_TEST_THROW names (the
// exceptions the standard library or a thread start may raise, or a non-exception).
[[noreturn]] void raise(const std::string& text) {
  const char* env = std::getenv("BRIMVEX_TEST_THROW");
  std::string kind = env ? env : "";
  if (kind == "system_error")
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), text);
  if (kind == "bad_alloc") throw std::bad_alloc();
  if (kind == "runtime_error") throw std::runtime_error(text);
  if (kind == "int") throw 7;
  rt::fail(text);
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
      failing.initStatics = [] { raise("statics failed"); };
      rt::ClassRegistry::add(failing);
    };
  } else if (hook == "frame-error") {
    ApplicationMain::readyHook = [] { atFrame(3, [] { raise("frame failed"); }); };
  } else if (hook == "ready-error") {
    ApplicationMain::readyHook = [] { raise("ready failed"); };
  } else if (hook == "event-error") {
    ApplicationMain::readyHook = [] {
      plinth::Lib::stage()->addEventListener(plinth::events::KeyboardEvent::KEY_DOWN,
                                             [](plinth::events::Event&) { raise("event failed"); });
      atFrame(3, [] { pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true); });
    };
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
  } else if (hook == "menu-close") {
    // Skips the intro with the action key, as a player would, and closes the
    // window once the menu has started its music.
    ApplicationMain::readyHook = [] {
      atFrame(3, [] { pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true); });
      atFrame(4, [] { pressKey(SDLK_SPACE, SDL_SCANCODE_SPACE, false); });
      atFrame(8, [] {
        bool menuMusic =
            Main::audio && Main::audio->ambiance && Main::audio->ambiance == Main::audio->accueil;
        std::printf("menu music %d playing %d\n", menuMusic, Mix_Playing(-1) > 0);
        closeWindow();
      });
    };
  }
  return ApplicationMain::run();
}
