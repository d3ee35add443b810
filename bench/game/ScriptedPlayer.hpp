#pragma once
// What the game's scripted figure programs share: a monotonic clock, the
// game's scene, and keys and quits pushed as SDL events, as a player's would
// come.
#include <SDL.h>
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "corvel/CV.hpp"
#include "game/Main.hpp"
#include "game/managers/Playground.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/Event.hpp"
#include "rt/StdRandom.hpp"
#include "shell/ApplicationMain.hpp"

namespace scripted {

using Nanos = int64_t;

inline Nanos nowOn(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<Nanos>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}
inline Nanos now() { return nowOn(CLOCK_MONOTONIC); }

inline std::shared_ptr<managers::Playground> playground() {
  auto* main = dynamic_cast<Main*>(corvel::CV::engine);
  return main ? main->playground : nullptr;
}

// The scene's layout ("accueil" for the menu); empty before there is one.
inline std::string layout() {
  auto scene = playground();
  return scene ? scene->layout : std::string();
}

inline void pushKey(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  SDL_PushEvent(&e);
}

inline void quit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

// Runs the game with fixed seeds, so that every measured run lays out the
// same platforms, calling `frame` at the start of each frame (before the
// game's update). False, said on standard error, when the game ended before
// `done` says the script finished.
inline bool play(std::function<void()> frame, const std::function<bool()>& done) {
  ApplicationMain::readyHook = [frame] {
    rt::StdRandom::seed(12345);
    corvel::CV::set_randomSeed(12345);
    plinth::Lib::stage()->addEventListener(plinth::events::Event::ENTER_FRAME,
                                           [frame](plinth::events::Event&) { frame(); });
  };
  int status = ApplicationMain::run();
  if (status == 0 && done()) return true;
  std::fprintf(stderr, "# failed: the game ended with status %d before the script finished\n", status);
  return false;
}

}  // namespace scripted
