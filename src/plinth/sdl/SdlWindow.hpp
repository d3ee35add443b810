#pragma once
// The SDL window behind Lib::create: opens the window and its renderer, turns
// SDL events into stage events, paces frames and presents them. One at a time.
#include <memory>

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
  // The window's part of a window event: false when the event is another
  // window's. A size event makes the stage (when there is one) follow the
  // size drawn.
  bool handleWindowEvent(const SDL_Event& event, display::Stage* stage);
  // Draws the stage and shows it. After a full-screen switch, or while the
  // window system has yet to show a size SDL took, first resizes the stage to
  // the size drawn, and keeps the old picture while that is not shown (at
  // most kSettlingFrames times).
  void present(display::Stage& stage);

 private:
  void applyDisplayState(display::StageDisplayState state);
  // Resizes the stage to the size drawn and seen (the renderer's output size,
  // within the window system's own size of the window) when they differ;
  // true when the window system shows less than the renderer draws to.
  bool followDrawnSize(display::Stage& stage);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<StageRenderer> stageRenderer_;
  std::weak_ptr<display::Stage> stage_;
  SdlEvents events_{this};
  FrameLoop loop_;
  // Presents left that first take the size drawn, and skip while the window
  // system does not show it yet: from a full-screen switch, or a size event
  // whose size is not shown.
  static constexpr int kSettlingFrames = 30;
  int settling_ = 0;
  SDL_Rect windowed_{};  // the window's place before full screen
};

}  // namespace plinth::sdl
