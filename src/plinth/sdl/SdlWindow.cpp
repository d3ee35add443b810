#include "plinth/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "plinth/FrameLoop.hpp"
#include "plinth/FramePacer.hpp"
#include "plinth/LibState.hpp"
#include "plinth/sdl/SdlInput.hpp"
#include "plinth/sdl/StageRenderer.hpp"
#include "plinth/sdl/WindowManager.hpp"
#include "plinth/utils/Timer.hpp"
#include "rt/Error.hpp"

namespace plinth::sdl {

namespace {
SdlWindow*& currentWindow() {
  static SdlWindow* window = nullptr;
  return window;
}

// Nanoseconds on the performance counter since the first call.
FramePacer::Nanos clockNow() {
  static const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 elapsed = SDL_GetPerformanceCounter() - start;
  // Split so that the product cannot overflow on a nanosecond counter.
  return static_cast<FramePacer::Nanos>((elapsed / frequency) * 1000000000ULL +
                                        (elapsed % frequency) * 1000000000ULL / frequency);
}

Uint32 windowFlags(int flags) {
  Uint32 sdl = SDL_WINDOW_SHOWN;
  if (flags & Lib::RESIZABLE) sdl |= SDL_WINDOW_RESIZABLE;
  if (flags & Lib::BORDERLESS) sdl |= SDL_WINDOW_BORDERLESS;
  return sdl;
}

SDL_Renderer* openRenderer(SDL_Window* window, int flags) {
  // SDL_RENDER_DRIVER, when set, picks the driver; vsync only smooths
  // presentation, the frame pacer keeps the rate either way. SDL queues
  // drawing by itself only when no driver is named: asked for always, so that
  // the draws of a frame reach the GPU together whatever the driver.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  Uint32 vsync = (flags & Lib::VSYNC) ? SDL_RENDERER_PRESENTVSYNC : 0;
  // The software renderer draws into the window's surface, which SDL would
  // otherwise show through a second, GL renderer: a whole extra pass (and a
  // software GL's threads and memory where there is no GPU) for each frame.
  // Default priority: the environment still decides.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, vsync)) return r;
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

[[noreturn]] void failSdl(const char* what) {
  std::string message = std::string(what) + ": " + SDL_GetError();
  rt::fail(message);
}

// Why SDL's video driver cannot show a window to a person when nobody asked
// for it by name; empty when it can, or when it was asked for (tests and
// headless runs set SDL_VIDEODRIVER). Without a display SDL falls back to
// its offscreen driver, and the game would run unseen.
std::string unseenDriver() {
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && *asked) return "";
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  if (name != "offscreen" && name != "dummy") return "";
  auto variable = [](const char* key) {
    const char* value = SDL_getenv(key);
    return std::string(key) + (value && *value ? std::string("=") + value : " unset");
  };
  return "no display to show the window on (" + variable("DISPLAY") + ", " + variable("WAYLAND_DISPLAY") +
         "): SDL fell back to its " + name +
         " video driver, which shows nothing; set SDL_VIDEODRIVER to run without a display";
}
}  // namespace

SdlWindow::SdlWindow(const Lib::WindowRequest& request) {
  if (currentWindow()) rt::fail("Lib.create: a window is already open");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) failSdl("cannot start SDL video");
  if (std::string unseen = unseenDriver(); !unseen.empty()) {
    SDL_Quit();
    rt::fail(unseen);
  }
  // Full screen is the kit's own switch where it has one (see
  // applyDisplayState): a window asked for full screen opens as a window with
  // the screen's place and size, and asks for the switch once open.
  const bool full = request.flags & Lib::FULLSCREEN;
  windowed_ = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, request.width, request.height};
  SDL_Rect at = windowed_;
  if (full) SDL_GetDisplayBounds(0, &at);
  window_ = SDL_CreateWindow(request.title.c_str(), at.x, at.y, at.w, at.h, windowFlags(request.flags));
  if (!window_) {
    std::string message = std::string("cannot open the window: ") + SDL_GetError();
    SDL_Quit();
    rt::fail(message);
  }
  renderer_ = openRenderer(window_, request.flags);
  if (!renderer_) {
    std::string message = std::string("cannot create a renderer: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_Quit();
    rt::fail(message);
  }
  stageRenderer_ = std::make_unique<StageRenderer>(renderer_);
  if (full) {
    const SDL_Rect windowed = windowed_;
    applyDisplayState(display::StageDisplayState::FULL_SCREEN);
    // Where the kit gives the window the screen itself, it has it already.
    placing_.reset();
    windowed_ = windowed;
  }
  hearStateChanges(window_);
  SdlInput::open();
  currentWindow() = this;
}

SdlWindow::~SdlWindow() {
  if (auto stage = stage_.lock()) stage->onDisplayStateChange = nullptr;
  currentWindow() = nullptr;
  SdlInput::close();
  stageRenderer_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  // Only what the constructor started: the mixer keeps the audio it opened.
  // Audio holds the event queue open too, so the window's events are dropped
  // here rather than reaching the next window, and the window system's own
  // events are no longer passed on.
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

SdlWindow* SdlWindow::current() { return currentWindow(); }

int SdlWindow::width() const {
  int w = 0;
  SDL_GetWindowSize(window_, &w, nullptr);
  return w;
}

int SdlWindow::height() const {
  int h = 0;
  SDL_GetWindowSize(window_, nullptr, &h);
  return h;
}

void SdlWindow::attach(const std::shared_ptr<display::Stage>& stage) {
  stage_ = stage;
  stage->onDisplayStateChange = [this](display::StageDisplayState state) { applyDisplayState(state); };
}

void SdlWindow::applyDisplayState(display::StageDisplayState state) {
  const bool full = state != display::StageDisplayState::NORMAL;
  if (full == full_) return;
  full_ = full;
  // On X11 the switch is the kit's own: SDL's waits up to 100 ms for a window
  // manager's answer and takes the new size as the window's before it is
  // given, so that a late answer brings no size event; here the window's size
  // is only ever the one the X server gives, whenever it gives it. Without a
  // window manager nobody carries out the request: the kit gives the window
  // the screen, and then its place back, once a frame is laid out for it.
  std::optional<bool> managed = windowManagerRuns(window_);
  SDL_Rect screen;
  if (!managed) {
    SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (*managed) {
    askFullScreen(window_, full);
  } else if (!full) {
    placing_ = windowed_;
  } else if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &screen) == 0) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    placing_ = screen;
  }
}

void SdlWindow::run() {
  LibState& state = LibState::get();
  FramePacer pacer;
  FramePacer::Nanos wait = 0;
  auto frameDue = [&](display::Stage& stage) {
    pacer.setFrameRate(stage.frameRate());
    FramePacer::Nanos now = clockNow();
    wait = pacer.waitBefore(now);
    if (wait > 0) return false;
    pacer.frameStarted(now);
    prepareFrame(stage);
    return true;
  };
  int frames = 0;
  for (;;) {
    FrameLoop::Turn turn = loop_.turn(events_, frameDue);
    if (turn == FrameLoop::Turn::Stopped) break;
    if (turn == FrameLoop::Turn::Waiting) {
      // Rounded up: waking early would only cost another turn. Running timers
      // need a turn at least every millisecond of their shortest period.
      Uint32 ms = static_cast<Uint32>((wait + 999999) / 1000000);
      if (utils::Timer::anyRunning()) ms = std::min<Uint32>(ms, 1);
      SDL_Delay(ms);
      continue;
    }
    if (auto stage = stage_.lock()) present(*stage);
    ++frames;
    if (state.frameLimit > 0 && frames >= state.frameLimit) break;
  }
}

void SdlWindow::handleEvent(const SDL_Event& event) { events_.deliver(event); }

SDL_Point SdlWindow::drawnSize() const {
  SDL_Point size{0, 0};
  SDL_GetRendererOutputSize(renderer_, &size.x, &size.y);
  return size;
}

void SdlWindow::prepareFrame(display::Stage& stage) {
  // The stage follows a change the window manager made of its own (its
  // full-screen key): a state read that says what was read before is no
  // change, so that a switch the stage asked for is not undone before the
  // manager grants it. The kit asks nothing in answer.
  if (stateChanged_) {
    stateChanged_ = false;
    std::optional<bool> shown = shownFullScreen(window_);
    if (shown && *shown != shownFull_) {
      shownFull_ = *shown;
      if (shownFull_ != full_) {
        full_ = shownFull_;
        stage.setDisplayState(full_ ? display::StageDisplayState::FULL_SCREEN
                                    : display::StageDisplayState::NORMAL);
      }
    }
  }
  SDL_Point size = placing_ ? SDL_Point{placing_->w, placing_->h} : drawnSize();
  if (size.x <= 0 || size.y <= 0) return;
  if (size.x != stage.stageWidth() || size.y != stage.stageHeight())
    Lib::guard([&] { stage.resizeTo(size.x, size.y); });
}

void SdlWindow::present(display::Stage& stage) {
  if (placing_ && placing_->w == stage.stageWidth() && placing_->h == stage.stageHeight()) {
    SDL_SetWindowPosition(window_, placing_->x, placing_->y);
    SDL_SetWindowSize(window_, placing_->w, placing_->h);
    placing_.reset();
  }
  // A size the window system gave the window while the frame ran (a window
  // manager's answer) is taken now, so that the frame is not drawn at the
  // size it replaced: a GL renderer would draw it off the window.
  SDL_PumpEvents();
  SDL_Point size = drawnSize();
  if (size.x != stage.stageWidth() || size.y != stage.stageHeight()) return;
  stageRenderer_->render(stage);
  SDL_RenderPresent(renderer_);
}

}  // namespace plinth::sdl
