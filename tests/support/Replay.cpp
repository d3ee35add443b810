/*
 * Drives the real game headlessly, frame by frame, from a scripted timeline of input events and a
 * scripted clock. The constructor repeats the shell's start-up with fixed seeds, DPI, clock and
 * store, then builds the game on a headless stage. Tests queue events against frame numbers
 * through the key, mouse, window and quit helpers. Each step hands that frame's events to Events,
 * which the frame loop polls like a window's own. After every framed turn, a text dump of the game
 * state is folded into a rolling FNV-1a hash, and one checkpoint is kept each second.
 */
#include "support/Replay.hpp"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "corvel/CV.hpp"
#include "corvel/Entity.hpp"
#include "corvel/Scene.hpp"
#include "corvel/Tween.hpp"
#include "corvel/Tweener.hpp"
#include "corvel/graphics/Spritemap.hpp"
#include "engine/KData.hpp"
#include "engine/KText.hpp"
#include "engine/KTimer.hpp"
#include "game/Main.hpp"
#include "game/entities/DblJumpDisplay.hpp"
#include "game/entities/HUD.hpp"
#include "game/entities/HiScoreDisplay.hpp"
#include "game/entities/NewHiscoreAlert.hpp"
#include "game/entities/Platform.hpp"
#include "game/entities/PlatformDyingDisplay.hpp"
#include "game/entities/Player.hpp"
#include "game/entities/TimeBar.hpp"
#include "game/layouts/Game.hpp"
#include "game/layouts/GameOver.hpp"
#include "game/layouts/Global.hpp"
#include "game/managers/Playground.hpp"
#include "plinth/Capabilities.hpp"
#include "plinth/Lib.hpp"
#include "plinth/display/LoaderInfo.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/sdl/SdlEvents.hpp"
#include "plinth/utils/Timer.hpp"
#include "rt/Object.hpp"
#include "rt/StdRandom.hpp"
#include "shell/ApplicationMain.hpp"
#include "support/KeptAssets.hpp"

namespace testing_support {

namespace {

// The scan code SDL pairs with a key code on a US layout: the SDL input layer
// reads it only for the digit row.
SDL_Scancode replayScancodeOf(SDL_Keycode key) {
  // SDL's letter and digit codes run in the same order on both sides, so the offset carries over:
  // SDLK_c is two past SDLK_a and maps to SDL_SCANCODE_A + 2. Zero follows nine among scan codes,
  // so it gets its own case.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - SDLK_a));
  if (key >= SDLK_1 && key <= SDLK_9) return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - SDLK_1));
  if (key == SDLK_0) return SDL_SCANCODE_0;
  // Keys without a character are SDL scan codes with the mask bit set, so clearing the bit gives
  // the scan code back.
  if (key & SDLK_SCANCODE_MASK) return static_cast<SDL_Scancode>(key & ~SDLK_SCANCODE_MASK);
  switch (key) {
    case SDLK_SPACE:
      return SDL_SCANCODE_SPACE;
    case SDLK_TAB:
      return SDL_SCANCODE_TAB;
    case SDLK_ESCAPE:
      return SDL_SCANCODE_ESCAPE;
    case SDLK_RETURN:
      return SDL_SCANCODE_RETURN;
    case SDLK_BACKSPACE:
      return SDL_SCANCODE_BACKSPACE;
    default:
      return SDL_SCANCODE_UNKNOWN;
  }
}

// Both e.type and e.key.type are set, and the state is pressed only for SDL_KEYDOWN; any other
// type is written as released.
SDL_Event replayKeyEvent(Uint32 type, SDL_Keycode key, Uint16 modifiers) {
  SDL_Event e{};
  e.type = type;
  e.key.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = replayScancodeOf(key);
  e.key.keysym.mod = modifiers;
  return e;
}

// Always the left button with a click count of one; the state is pressed only for
// SDL_MOUSEBUTTONDOWN.
SDL_Event replayButtonEvent(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The format attribute lets the compiler check each call's arguments as it checks printf.
void appendLine(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void appendLine(std::string& out, const char* format, ...) {
  // vsnprintf cuts a line at 511 characters, so a longer state line is shortened in both the text
  // and the hash.
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  out += line;
  out += '\n';
}

// The standard 64-bit FNV-1a offset basis; the multiplier below is the matching FNV prime.
constexpr uint64_t kFnvBasis = 14695981039346656037ull;

uint64_t fnv1a(uint64_t hash, const std::string& text) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// Four decimals, with -0 written as 0 so that the sign of a zero never shows.
std::string replayReal(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", v);
  std::string s = text;
  // Tiny negatives also print this way: -0.00001 becomes "-0.0000". Without this, a sign flip
  // below the fourth decimal would change the digest.
  if (s == "-0.0000") s = "0.0000";
  return s;
}

}  // namespace

// The events of the frame about to run, described and delivered as the
// window's own.
class Replay::Events : public plinth::sdl::SdlEvents {
 public:
  std::vector<SDL_Event> pending;

  // Hands out the pending events in order, then returns false, which ends the frame's input.
  bool poll(plinth::WindowEvent& event) override {
    if (next_ >= pending.size()) return false;
    event = describe(pending[next_++]);
    return true;
  }
  // Resets the cursor so that each frame reads its own events from the first one.
  void startFrame(std::vector<SDL_Event> events) {
    pending = std::move(events);
    next_ = 0;
  }

 private:
  size_t next_ = 0;
};

// The order matters: classes are registered and static initialisers run before the seeds, clock
// and store are set, and the game is built last.
Replay::Replay(ReplayOptions options) : options_(std::move(options)), events_(std::make_unique<Events>()) {
  // Never a real device, whatever the shell running the tests has set.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("SDL_VIDEODRIVER", "dummy", 1);

  // The shell's start-up: every class registered, the static initialisers run.
  rt::ClassRegistry::clear();
  shell::registerClasses();
  rt::ClassRegistry::runStaticInitialisers();
  if (options_.keepDecodedAssets) useKeptEmbeddedAssets();

  plinth::Capabilities::setScreenDPI(options_.screenDPI);
  rt::StdRandom::seed(options_.stdSeed);
  // The engine keeps a seed already set instead of drawing one.
  corvel::CV::set_randomSeed(options_.engineSeed);
  // The clock lambda captures this. The destructor therefore removes it before the Replay is gone.
  clock_ = options_.startClock;
  plinth::Lib::setClock([this] { return clock_; });

  // The store as the test wants it, through the engine's own store helpers.
  engine::KData::saveLocal();
  for (const auto& [key, value] : options_.store) engine::KData::setLocal(key, value);

  // The window-ready step of the shell, on a headless stage.
  plinth::Lib::createHeadless(
      [this] {
        auto root = plinth::Lib::current();
        plinth::display::Stage* stage = root->stage();
        stage->align = plinth::display::StageAlign::TOP_LEFT;
        stage->scaleMode = plinth::display::StageScaleMode::NO_SCALE;
        root->loaderInfo = plinth::display::LoaderInfo::create();
        app_ = Main::main();
      },
      options_.width, options_.height, kFramesPerSecond, 0xFFFFFF);
}

// Undoes the process-wide DPI and clock overrides that the constructor installed.
Replay::~Replay() {
  plinth::Capabilities::setScreenDPI(std::nullopt);
  plinth::Lib::setClock(nullptr);
}

// Events for one frame are delivered in the order they were scheduled.
void Replay::schedule(int frame, const SDL_Event& event) { timeline_[frame].push_back(event); }

void Replay::keyDown(int frame, SDL_Keycode key, Uint16 modifiers) {
  schedule(frame, replayKeyEvent(SDL_KEYDOWN, key, modifiers));
}

void Replay::keyUp(int frame, SDL_Keycode key, Uint16 modifiers) {
  schedule(frame, replayKeyEvent(SDL_KEYUP, key, modifiers));
}

// A press in one frame and a release in the next: tap(10, k) queues the key down in frame 10 and
// the key up in frame 11.
void Replay::tap(int frame, SDL_Keycode key) { hold(frame, frame + 1, key); }

// When to equals from, both events fall in the same frame, with the key down first.
void Replay::hold(int from, int to, SDL_Keycode key) {
  keyDown(from, key);
  keyUp(to, key);
}

void Replay::mouseMove(int frame, int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  schedule(frame, e);
}

void Replay::mouseDown(int frame, int x, int y) {
  schedule(frame, replayButtonEvent(SDL_MOUSEBUTTONDOWN, x, y));
}

void Replay::mouseUp(int frame, int x, int y) { schedule(frame, replayButtonEvent(SDL_MOUSEBUTTONUP, x, y)); }

// All three events share one frame, with the move first, so the press and release happen at (x,
// y).
void Replay::click(int frame, int x, int y) {
  mouseMove(frame, x, y);
  mouseDown(frame, x, y);
  mouseUp(frame, x, y);
}

void Replay::windowEvent(int frame, SDL_WindowEventID event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.type = SDL_WINDOWEVENT;
  e.window.event = static_cast<Uint8>(event);
  schedule(frame, e);
}

void Replay::quit(int frame) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  e.quit.type = SDL_QUIT;
  schedule(frame, e);
}

// One turn of the kit's loop with the next frame's events; a frame is always
// due, at the next 60th of a second of the scripted clock.
bool Replay::step() {
  const int next = frame_ + 1;
  clock_ = options_.startClock + static_cast<int32_t>(static_cast<int64_t>(next) * 1000 / kFramesPerSecond);
  std::vector<SDL_Event> events;
  if (auto it = timeline_.find(next); it != timeline_.end()) {
    events = std::move(it->second);
    timeline_.erase(it);
  }
  events_->startFrame(std::move(events));
  if (loop_.turn(*events_, [](plinth::display::Stage&) { return true; }) != plinth::FrameLoop::Turn::Framed)
    return false;
  frame_ = next;
  rolling_ = fnv1a(rolling_ == 0 ? kFnvBasis : rolling_, stateText());
  if (frame_ % kFramesPerSecond == 0) checkpoints_.push_back(rolling_);
  return true;
}

// Stops early as soon as a step fails to frame.
void Replay::stepFrames(int frames) {
  for (int i = 0; i < frames && step(); ++i) {
  }
}

// An absolute target: nothing happens when the replay is already at or past that frame.
void Replay::stepTo(int frame) {
  while (frame_ < frame && step()) {
  }
}

// Rounded to the nearest frame: 0.5 s steps 30 frames.
void Replay::stepSeconds(double seconds) {
  stepFrames(static_cast<int>(std::lround(seconds * kFramesPerSecond)));
}

// The condition is checked after each step, never before the first. The result is false when the
// limit is used up or a step fails.
bool Replay::stepUntil(const std::function<bool()>& condition, int limit) {
  for (int i = 0; i < limit && step(); ++i) {
    if (condition()) return true;
  }
  return false;
}

// An absolute frame number from the start, not from the current frame: 2.0 gives 120.
int Replay::frameAt(double seconds) { return static_cast<int>(std::lround(seconds * kFramesPerSecond)); }

// Valid only once the ready step has set app_ and the game has built its playground.
managers::Playground& Replay::scene() const { return *app_->playground; }
layouts::Game& Replay::run() const { return *scene().game; }
entities::Player& Replay::player() const { return *scene().player; }
const std::vector<std::shared_ptr<entities::Platform>>& Replay::platforms() const {
  return scene().plateformes;
}
entities::Platform& Replay::platform(int index) const { return *platforms().at(static_cast<size_t>(index)); }
entities::TimeBar& Replay::bar() const { return *scene().timebar; }
double Replay::cameraX() const { return corvel::CV::camera->x; }
plinth::display::Stage& Replay::stage() const { return *plinth::Lib::stage(); }

// Matched by pointer identity; -1 when the player's platform is null or not in the list.
int Replay::currentPlatform() const {
  const auto& mine = player().myPlatform;
  for (size_t i = 0; i < platforms().size(); ++i)
    if (platforms()[i] == mine) return static_cast<int>(i);
  return -1;
}

// Every real number goes through replayReal, so the text is the same on each run and two runs can
// be compared by digest.
std::string Replay::stateText() const {
  std::string out;
  const auto& sc = scene();
  appendLine(out, "frame %d clock %d layout '%s' paused %d style %d wider %d", frame_, clock_,
             sc.layout.c_str(), Main::isPaused, Main::curStyle, Main::platformsWider);
  appendLine(out, "camera %s gliding %d", replayReal(cameraX()).c_str(), sc.camTweening);
  const auto& p = player();
  appendLine(out, "runner in %d at %s %s speed %s %s landed %d active %d jumps %d on %d anim '%s'", p.onstage,
             replayReal(p.get_x()).c_str(), replayReal(p.get_y()).c_str(), replayReal(p.vit.x).c_str(),
             replayReal(p.vit.y).c_str(), p.isLanded, p.isActive, p.doubleJump, currentPlatform(),
             p.sprite->get_currentAnim().value_or("").c_str());
  const auto& g = run();
  appendLine(out, "run distance %d elapsed %d", g.distance, g.elapsed);
  const auto& b = bar();
  appendLine(out, "bar %s stopped %d colour %06X", replayReal(b.coef).c_str(), b.stopFill, b.color);
  appendLine(out, "store best '%s' runs '%s'", engine::KData::getLocal("Brimvex-Highscore").c_str(),
             engine::KData::getLocal("Brimvex-continues").c_str());
  appendLine(out, "panels hud '%s' '%s' jumps '%s' dying '%s' best '%s' alert '%s'",
             g.hud->distanceTxt->get_text().c_str(), g.hud->elapsedTxt->get_text().c_str(),
             g.dbJump->text().c_str(), g.diePlatformTextfield->text().c_str(),
             sc.global->hiscore->text().c_str(), sc.gameover->alert->text().c_str());
  for (size_t i = 0; i < platforms().size(); ++i) {
    const auto& q = *platforms()[i];
    appendLine(out, "platform %zu at %s %s size %s %s turn %s alpha %s moving %d colour %06X", i,
               replayReal(q.get_x()).c_str(), replayReal(q.get_y()).c_str(), replayReal(q.L).c_str(),
               replayReal(q.H).c_str(), replayReal(q.rot).c_str(), replayReal(q.alpha).c_str(), q.spawning,
               q.color);
  }
  // Includes the seeds and the draw count, so an extra random draw changes the digest even when
  // nothing visible moves.
  appendLine(out, "chance standard %u drawn %llu engine %d", rt::StdRandom::lastSeed(),
             static_cast<unsigned long long>(rt::StdRandom::draws()), corvel::CV::_seed);
  appendLine(out, "actions at %s", replayReal(engine::KTimer::elapsed).c_str());
  // The action list may be absent, and null entries in it are skipped.
  if (engine::KTimer::actionList)
    for (const auto& a : *engine::KTimer::actionList)
      if (a)
        appendLine(out, "action '%s' at %s every %s", a->genre.c_str(), replayReal(a->at).c_str(),
                   replayReal(a->delai).c_str());
  for (const auto& t : plinth::utils::Timer::startedTimers())
    appendLine(out, "timer every %d last %d", t->period(), t->lastTick());
  // Every tween in flight: the engine-wide ones, the scene's, its entities'.
  std::shared_ptr<corvel::Scene> current = corvel::CV::engine ? corvel::CV::get_scene() : nullptr;
  std::vector<std::pair<std::string, const corvel::Tweener*>> owners = {{"engine", corvel::CV::tweener.get()},
                                                                        {"scene", current.get()}};
  std::vector<std::shared_ptr<corvel::Entity>> entities;
  if (current) current->getAll(entities);
  for (const auto& e : entities) owners.emplace_back(e->classInfo().name(), e.get());
  for (const auto& [name, owner] : owners) {
    // Skips a missing engine tweener or scene.
    if (!owner) continue;
    // Walks each owner's tween chain through _next and lists only the active tweens.
    for (const corvel::Tween* t = owner->_tween.get(); t; t = t->_next.get())
      if (t->active)
        appendLine(out, "tween of %s %s at %s of %s", name.c_str(), t->classInfo().name().c_str(),
                   replayReal(t->_time).c_str(), replayReal(t->_target).c_str());
  }
  return out;
}

// Hashes only the current state, unlike rolling_, which chains every frame since the start.
uint64_t Replay::digest() const { return fnv1a(kFnvBasis, stateText()); }

}  // namespace testing_support
