#pragma once
// A replay of the whole game without a window: the real Main with its play
// scene and every screen, started as the shell starts it, then stepped one
// frame at a time. The test owns everything that could make two runs differ:
// the kit's clock (60 frames a second), both random generators, the screen
// density, the store's entries at start, and the input, given as a timeline
// of keyboard, mouse, window and quit events at frame numbers. Each frame is
// one turn of the kit's frame loop, the turn the window's loop runs, with the
// window's SDL event delivery (the hold, then window events, quits and the
// SDL input translation). No display or sound device is opened: the stage is
// headless and sound goes to the silent output.
//
// State is read through the game's own public members (scene(), player(),
// platforms(), bar(), ...). Start from clean statics (the game fixtures reset
// them before and after) and keep one Replay alive at a time.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plinth/FrameLoop.hpp"

class Main;
namespace managers {
class Playground;
}
namespace layouts {
class Game;
}
namespace entities {
class Player;
class Platform;
class TimeBar;
}  // namespace entities
namespace plinth::display {
class Stage;
}

namespace testing_support {

struct ReplayOptions {
  // The standard generator (bar durations, style-4 colours).
  uint32_t stdSeed = 1;
  // The engine's seeded generator (placements, picks); 1 to 2147483646.
  int32_t engineSeed = 12345;
  int width = 1200;
  int height = 700;
  double screenDPI = 72;
  // The kit's clock at start-up, in milliseconds.
  int32_t startClock = 1000;
  // The store's entries when the game opens it; the store is emptied first.
  std::map<std::string, std::string> store;
  // Serve decoded sounds and pictures from what earlier tests decoded.
  bool keepDecodedAssets = true;
};

class Replay {
 public:
  static constexpr int kFramesPerSecond = 60;

  explicit Replay(ReplayOptions options = {});
  ~Replay();
  Replay(const Replay&) = delete;
  Replay& operator=(const Replay&) = delete;

  // The timeline. An event at frame n is delivered before the n-th frame
  // runs; events of one frame keep the order they were given in. Keys are
  // SDL key codes (SDLK_SPACE, SDLK_RIGHT, SDLK_c, ...).
  void keyDown(int frame, SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
  void keyUp(int frame, SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
  // Down before frame n, up before frame n + 1.
  void tap(int frame, SDL_Keycode key);
  // Down before frame `from`, up before frame `to`.
  void hold(int from, int to, SDL_Keycode key);
  void mouseMove(int frame, int x, int y);
  void mouseDown(int frame, int x, int y);
  void mouseUp(int frame, int x, int y);
  // Press and release between the same two frames, as a quick click comes:
  // the window's hold delays the release to the frame after.
  void click(int frame, int x, int y);
  // Window events (SDL_WINDOWEVENT_FOCUS_LOST, _CLOSE, ...) and a quit.
  void windowEvent(int frame, SDL_WindowEventID event);
  void quit(int frame);

  // Runs one turn of the frame loop: false (and no frame) once the loop has
  // stopped (a close or quit, Lib::exit).
  bool step();
  void stepFrames(int frames);
  // Runs frames up to and including frame n.
  void stepTo(int frame);
  // Runs the frames of the given seconds at 60 frames a second.
  void stepSeconds(double seconds);
  // Runs frames until the condition holds after one (true) or `limit` frames
  // have run without it (false). These stop early when the loop stops.
  bool stepUntil(const std::function<bool()>& condition, int limit);

  // The last frame run; 0 before the first.
  int frame() const { return frame_; }
  // The frame number `seconds` after frame 0.
  static int frameAt(double seconds);
  int32_t clock() const { return clock_; }

  Main& app() const { return *app_; }
  managers::Playground& scene() const;
  layouts::Game& run() const;
  entities::Player& player() const;
  const std::vector<std::shared_ptr<entities::Platform>>& platforms() const;
  entities::Platform& platform(int index) const;
  entities::TimeBar& bar() const;
  double cameraX() const;
  plinth::display::Stage& stage() const;
  // The index of the runner's current platform; -1 when it has none.
  int currentPlatform() const;

  // The game's state as text, one line per object, reals with 4 decimals:
  // screen and style, camera, runner, run, bar, store, panels, platforms,
  // where both random generators stand, the pending timed actions and
  // running timers, and every tween in flight.
  std::string stateText() const;
  // A 64-bit FNV-1a hash of stateText().
  uint64_t digest() const;
  // The hash of the state after every frame run so far, each frame's
  // stateText() folded into the last frame's value.
  uint64_t rollingDigest() const { return rolling_; }
  // rollingDigest() after each whole second (every 60th frame).
  const std::vector<uint64_t>& checkpoints() const { return checkpoints_; }

 private:
  class Events;
  void schedule(int frame, const SDL_Event& event);

  ReplayOptions options_;
  std::shared_ptr<Main> app_;
  std::map<int, std::vector<SDL_Event>> timeline_;
  std::unique_ptr<Events> events_;
  plinth::FrameLoop loop_;
  int frame_ = 0;
  int32_t clock_ = 0;
  uint64_t rolling_ = 0;
  std::vector<uint64_t> checkpoints_;
};

}  // namespace testing_support
