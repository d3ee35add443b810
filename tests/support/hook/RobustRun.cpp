// The "robust" scenario of the test hook: the real game, driven through SDL's
// event queue, through what used to end or garble it: pictures too large to
// draw, windows down to 1 × 1 in the menu, during a run and the game over,
// a window event claiming a size that is not drawn, keys tapped faster than
// the frames, clicks while a label is being typed, and the labels after a
// run. It prints what it sees, one line a check, and closes the window; a
// step that waits too long prints where it stuck and closes the window too.
#include "RobustRun.hpp"

#include <SDL.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "engine/KImage.hpp"
#include "engine/KP5.hpp"
#include "engine/KText.hpp"
#include "game/Main.hpp"
#include "game/entities/Player.hpp"
#include "game/layouts/Accueil.hpp"
#include "game/managers/Playground.hpp"
#include "game/managers/SoundBank.hpp"
#include "game/prototypes/RectButton.hpp"
#include "game/prototypes/Terminal.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/BitmapData.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/events/Event.hpp"
#include "plinth/sdl/SdlWindow.hpp"

namespace robust_run {

namespace {

// One step: waits until `ready` answers true (checked once a frame), then acts.
struct Step {
  std::string name;
  std::function<bool()> ready;
  std::function<void()> act;
};

constexpr int kFrameBudget = 6000;  // about 100 s at 60 frames a second

// The play scene, which the game makes once and keeps.
managers::Playground* playground() { return static_cast<Main*>(corvel::CV::engine)->playground.get(); }
managers::Playground& scene() { return *playground(); }
layouts::Accueil& menu() { return *scene().accueil; }
std::string label(const std::shared_ptr<prototypes::RectButton>& b) {
  return b->terminal->terminal->get_text();
}
bool shown(const std::shared_ptr<corvel::Entity>& e) { return e && e->get_scene() == playground(); }

SDL_Window* window() { return plinth::sdl::SdlWindow::current()->window(); }

void push(const SDL_Event& e) {
  SDL_Event copy = e;
  SDL_PushEvent(&copy);
}

void key(Uint32 type, SDL_Keycode sym, SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = type;
  e.key.windowID = SDL_GetWindowID(window());
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  push(e);
}

// Pressed and released before the next frame.
void tap(SDL_Keycode sym, SDL_Scancode scancode) {
  key(SDL_KEYDOWN, sym, scancode);
  key(SDL_KEYUP, sym, scancode);
}

// The pointer moves over (x, y); the engine's zones take a press only once hovered.
void hover(double x, double y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(window());
  e.motion.x = static_cast<Sint32>(x);
  e.motion.y = static_cast<Sint32>(y);
  push(e);
}

// Pressed and released before the next frame, where the pointer is.
void click() {
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event b{};
    b.type = type;
    b.button.windowID = SDL_GetWindowID(window());
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = static_cast<Sint32>(plinth::Lib::stage()->mouseStageX);
    b.button.y = static_cast<Sint32>(plinth::Lib::stage()->mouseStageY);
    push(b);
  }
}

std::string stageSize() {
  auto* stage = plinth::Lib::stage();
  return std::to_string(stage->stageWidth()) + "x" + std::to_string(stage->stageHeight());
}

std::string drawnSize() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(plinth::sdl::SdlWindow::current()->renderer(), &w, &h);
  return std::to_string(w) + "x" + std::to_string(h);
}

// Frames since `mark` was last set.
struct Clock {
  int frame = 0;
  int mark = 0;
  void reset() { mark = frame; }
  bool after(int frames) const { return frame - mark >= frames; }
};

class Script {
 public:
  void add(std::string name, std::function<bool()> ready, std::function<void()> act) {
    steps_.push_back(Step{std::move(name), std::move(ready), std::move(act)});
  }
  // Waits `frames` frames after the previous step, then acts.
  void after(int frames, std::string name, std::function<void()> act) {
    add(
        std::move(name), [this, frames] { return clock.after(frames); }, std::move(act));
  }

  void onFrame() {
    ++clock.frame;
    if (done_) return;
    if (clock.frame > kFrameBudget) {
      std::printf("stuck at step %zu (%s)\n", next_, next_ < steps_.size() ? steps_[next_].name.c_str() : "");
      finish();
      return;
    }
    if (next_ >= steps_.size()) {
      std::printf("script done in %d frames\n", clock.frame);
      finish();
      return;
    }
    Step& step = steps_[next_];
    if (!step.ready()) return;
    ++next_;
    clock.reset();
    step.act();
  }

  Clock clock;

 private:
  void finish() {
    done_ = true;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool done_ = false;
};

// Resizes the real window, then reports the stage once the change has come
// through the event queue.
void resizeSteps(Script& s, const char* when, std::vector<std::pair<int, int>> sizes) {
  for (auto [w, h] : sizes) {
    s.after(4, std::string("resize ") + when, [w, h] { SDL_SetWindowSize(window(), w, h); });
    s.after(8, "report resize",
            [when, w, h] { std::printf("%s: window %dx%d stage %s\n", when, w, h, stageSize().c_str()); });
  }
}

void build(Script& s) {
  auto huge = std::make_shared<corvel::Entity>();

  s.after(3, "skip the intro", [] { tap(SDLK_SPACE, SDL_SCANCODE_SPACE); });
  s.add(
      "menu", [] { return scene().layout == "accueil"; }, [] { std::printf("menu open\n"); });

  // Pictures larger than the drawing library takes, in the scene and drawn directly.
  s.after(10, "huge pictures", [huge] {
    huge->set_graphic(engine::KText::create(std::string(2000, 'W'), 0, 200, 32));
    scene().add(huge);
    auto wide = std::make_shared<plinth::display::BitmapData>(40000, 2, true, 0);
    auto sprite = std::make_shared<plinth::display::Sprite>();
    sprite->graphics->beginFill(0xFF0000, 1);
    sprite->graphics->drawRect(0, 0, 40000, 2);
    wide->draw(*sprite);
    engine::KP5::fill(0xFFFFFF);
    engine::KP5::rect(0, 0, 40000, 10);
    Main::defaultStyle();
  });
  s.after(10, "huge pictures shown", [huge] {
    scene().remove(huge);
    std::printf("huge pictures: still running\n");
  });

  resizeSteps(s, "menu", {{1, 1}, {10, 700}, {700, 10}, {1200, 700}});

  // A window event claiming a size the window does not have.
  s.after(4, "claimed size", [] {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window());
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1280;
    e.window.data2 = 800;
    push(e);
  });
  s.after(10, "report claimed size", [] {
    std::printf("claimed 1280x800: stage %s drawn %s\n", stageSize().c_str(), drawnSize().c_str());
  });
  // Full screen by its key, tapped within one frame, and back.
  s.after(2, "full screen", [] { tap(SDLK_f, SDL_SCANCODE_F); });
  s.after(10, "report full screen", [] {
    std::printf("full screen: stage %s drawn %s\n", stageSize().c_str(), drawnSize().c_str());
    tap(SDLK_f, SDL_SCANCODE_F);
  });
  s.after(10, "back to 1200x700", [] { SDL_SetWindowSize(window(), 1200, 700); });

  // The sound button clicked while its label is being typed.
  s.add(
      "typing",
      [] { return shown(menu().btn2) && !label(menu().btn2).empty() && label(menu().btn2).size() < 4; },
      [] { hover(menu().btn2->get_x() + 8, menu().btn2->get_y() + 8); });
  s.after(2, "click while typing", [] {
    std::printf("clicked while typed: %s\n", label(menu().btn2).c_str());
    click();
  });
  s.after(40, "report click", [] {
    std::printf("sound %s, label %s\n", Main::audio->getState().c_str(), label(menu().btn2).c_str());
  });

  // Seven taps of the style key within one frame: beyond two held taps the
  // hold drops them two at a time, so an odd count of them changes the style.
  s.after(2, "style taps", [] {
    std::printf("style before taps %d\n", Main::curStyle);
    for (int i = 0; i < 7; ++i) tap(SDLK_c, SDL_SCANCODE_C);
  });
  s.after(24, "report taps", [] {
    std::printf("style after 7 taps %d, label %s\n", Main::curStyle, label(menu().btn1).c_str());
  });

  // A run: started by a tapped space, resized down while the player is in.
  s.after(2, "start a run", [] { tap(SDLK_SPACE, SDL_SCANCODE_SPACE); });
  s.add(
      "run", [] { return scene().layout == "game" && shown(scene().player); },
      [] { std::printf("run started\n"); });
  s.after(20, "style during the run", [] { tap(SDLK_c, SDL_SCANCODE_C); });
  resizeSteps(s, "run", {{10, 700}, {1, 1}, {1200, 700}});
  // A window 10 pixels high: the player falls out of it and the run ends.
  s.after(4, "end the run", [] { SDL_SetWindowSize(window(), 700, 10); });
  s.add(
      "game over", [] { return !shown(scene().player); }, [] { std::printf("run ended\n"); });
  resizeSteps(s, "game over", {{1, 1}, {1200, 700}});

  // Back in the menu: the labels tell the state of the moment.
  s.add(
      "menu again", [] { return scene().layout == "accueil"; }, [] {});
  s.add(
      "labels typed", [] { return label(menu().btn1).size() >= 13 && label(menu().btn2).size() >= 10; },
      [] {});
  s.after(30, "report labels", [] {
    std::printf("after the run: style %d sound %s, labels %s | %s\n", Main::curStyle,
                Main::audio->getState().c_str(), label(menu().btn1).c_str(), label(menu().btn2).c_str());
  });
}

}  // namespace

bool handles(const std::string& hook) { return hook == "robust" || hook == "no-display"; }

std::function<void()> readyHook(const std::string& hook) {
  if (hook == "no-display") {
    // Start-up is expected to stop before this; should it not, the game ends here.
    return [] {
      auto script = std::make_shared<Script>();
      script->after(5, "close", [] { std::printf("the game ran\n"); });
      plinth::Lib::stage()->addEventListener(plinth::events::Event::ENTER_FRAME,
                                             [script](plinth::events::Event&) { script->onFrame(); });
    };
  }
  return [] {
    auto script = std::make_shared<Script>();
    build(*script);
    // Engine time steps by 33 ms a frame, however fast the frames come: the
    // run plays the same way on a slow sanitizer build and ends sooner.
    plinth::Lib::setClock([script] { return 1000 + 33 * script->clock.frame; });
    plinth::Lib::stage()->addEventListener(plinth::events::Event::ENTER_FRAME,
                                           [script](plinth::events::Event&) { script->onFrame(); });
  };
}

}  // namespace robust_run
