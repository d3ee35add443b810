#pragma once
// The SDL window behind Lib::create: opens the window and its renderer, turns
// SDL events into stage events, paces frames and presents them. One at a time.
#include <memory>
#include <optional>

#include "plinth/FrameLoop.hpp"
#include "plinth/Lib.hpp"
#include "plinth/platform/Window.hpp"
#include "plinth/sdl/SdlEvents.hpp"

namespace plinth::sdl {

class StageRenderer;

class SdlWindow : public platform::Window {
 public:
  // Initialises SDL video and opens the window the request asks for; an
  // rt::Error naming SDL's complaint when it cannot, or naming the missing
  // display when SDL fell back to a driver that shows nothing (offscreen,
  // dummy) without SDL_VIDEODRIVER asking for it.
  explicit SdlWindow(const Lib::WindowRequest& request);
  // Closes the window and its renderer and shuts SDL down.
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // The open window, if any (backends that need the renderer reach it here).
  static SdlWindow* current();
  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // What present draws the stage with (benchmarks read its stats).
  StageRenderer& stageRenderer() const { return *stageRenderer_; }
  int width() const override;
  int height() const override;

  // Links the stage: its display state switches full screen from now on.
  void attach(const std::shared_ptr<display::Stage>& stage) override;
  // The event loop: the kit's loop turns, paced, each frame presented. Ends
  // on a quit event or a window close, on Lib::exit, when the stage is gone,
  // or after the frame limit tests may set.
  void run() override;
  // Turns one SDL event into stage state and events, as the loop does but
  // without the hold.
  void handleEvent(const SDL_Event& event);
  // Draws the stage and shows it, when it was laid out for the size drawn
  // to; otherwise (the window changed size during the frame) the old picture
  // stays until the next frame, laid out for the new size. A place the kit
  // gives the window itself is given here, just before the first picture at it.
  void present(display::Stage& stage);
  // The window manager's state of the window changed: read before the next
  // frame, and the stage's display state follows it.
  void stateMayHaveChanged() { stateChanged_ = true; }

 private:
  void applyDisplayState(display::StageDisplayState state);
  // Before a frame: brings the stage to the size the frame will be drawn at
  // (the size SDL draws to, or the one the kit is about to give the window),
  // so that the resize event, and the re-layout it brings, come before the
  // frame's update.
  void prepareFrame(display::Stage& stage);
  SDL_Point drawnSize() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<StageRenderer> stageRenderer_;
  std::weak_ptr<display::Stage> stage_;
  SdlEvents events_{this};
  FrameLoop loop_;
  bool full_ = false;          // full screen as the stage last asked, or last followed
  bool shownFull_ = false;     // full screen as the window manager's state last read said
  bool stateChanged_ = false;  // a change of that state heard, not read yet
  SDL_Rect windowed_{};        // the window's place before full screen
  // Where no window manager runs: the place the kit gives the window once a
  // frame is laid out for its size.
  std::optional<SDL_Rect> placing_;
};

}  // namespace plinth::sdl
