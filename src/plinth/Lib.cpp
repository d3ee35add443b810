/*
 * Keeps the kit's process-wide state in one LibState and drives the application's lifetime. create
 * records the request and opens a window through a factory, then makes the stage and root. It then
 * calls onReady under guard and runs the window's loop, and finishes pending saves once the loop
 * returns. guard sends every escaping exception to reportUncaught. That function dispatches the
 * root's uncaught-error event, prints the message and stack, finishes saves and ends the process.
 */
#include "plinth/Lib.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "plinth/LibState.hpp"
#include "plinth/display/LoaderInfo.hpp"
#include "plinth/net/SharedObject.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/platform/Window.hpp"
#include "rt/Error.hpp"
#include "rt/Trace.hpp"

namespace plinth {

LibState& LibState::get() {
  // A function-local static: one instance for the process, made on first use.
  static LibState state;
  return state;
}

void Lib::setPackage(const std::string& company, const std::string& file, const std::string& packageName,
                     const std::string& version) {
  LibState::get().package = Package{company, file, packageName, version};
}

const Lib::Package& Lib::package() { return LibState::get().package; }

const Lib::WindowRequest& Lib::windowRequest() { return LibState::get().request; }

void LibState::makeStage(int width, int height, double frameRate, uint32_t color) {
  stage = std::make_shared<display::Stage>(width, height, frameRate, color);
  root = std::make_shared<display::Sprite>();
  // The root sprite is the stage's child, and it is what Lib::current() returns for the program to
  // draw into.
  stage->addChild(root);
}

namespace {
// The saves handed to the store's writer are made before the program ends,
// for a while; what is still not saved then is said.
void finishSaves() {
  std::vector<std::string> unsaved;
  // Waits at most two seconds; true means everything was saved and nothing is traced.
  if (net::SharedObject::finishSaves(std::chrono::seconds(2), &unsaved)) return;
  for (const auto& file : unsaved)
    rt::trace("plinth/Lib.cpp", __LINE__, "Not saved before quitting: " + file);
}

// Opens a window for the request, makes the stage at the size the window got,
// calls onReady and runs the window's loop; the window closes on the way out.
void openStage(const std::function<void()>& onReady, const platform::WindowFactory& openWindow) {
  LibState& s = LibState::get();
  std::unique_ptr<platform::Window> window = openWindow(s.request);
  // Width and height come from the window the factory opened, not straight from the request.
  s.makeStage(window->width(), window->height(), s.request.frameRate, s.request.color);
  if (s.request.flags & Lib::FULLSCREEN) s.stage->setDisplayState(display::StageDisplayState::FULL_SCREEN);
  window->attach(s.stage);
  Lib::guard(onReady);
  // What escapes the loop outside its own guards (drawing, the event pump)
  // ends the process as an error in a frame does.
  Lib::guard([&] { window->run(); });
}
}  // namespace

void Lib::createHeadless(const std::function<void()>& onReady, int width, int height, double frameRate,
                         uint32_t color) {
  // The flags are 0 and the title is empty. Unlike create(), this neither clears quitRequested nor
  // finishes saves.
  LibState::get().request = WindowRequest{width, height, frameRate, color, 0, ""};
  openStage(onReady, platform::openHeadlessWindow);
}

void Lib::create(const std::function<void()>& onReady, int width, int height, double frameRate,
                 uint32_t color, int flags, const std::string& title) {
  LibState& s = LibState::get();
  s.request = WindowRequest{width, height, frameRate, color, flags, title};
  // Cleared so that an exit() from an earlier run does not end this loop at once.
  s.quitRequested = false;
  openStage(onReady, platform::current().windows);
  // Runs only after openStage returns, which is after the window's loop has ended.
  finishSaves();
}

void Lib::setFrameLimit(int frames) { LibState::get().frameLimit = frames; }

void Lib::reset() {
  LibState& s = LibState::get();
  // The stage's children are detached while the stage still exists. Holders of the stage's or
  // root's shared_ptr elsewhere keep them alive past this.
  if (s.stage) s.stage->removeChildren();
  s.root.reset();
  s.stage.reset();
  s.quitRequested = false;
}

std::shared_ptr<display::Sprite> Lib::current() { return LibState::get().root; }

display::Stage* Lib::stage() { return LibState::get().stage.get(); }

int32_t Lib::getTimer() {
  LibState& s = LibState::get();
  // An installed test clock replaces the steady clock entirely.
  if (s.clock) return s.clock();
  using namespace std::chrono;
  // start is fixed on the first call that uses the steady clock, so that call reads about 0 ms.
  static const auto start = steady_clock::now();
  return static_cast<int32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void Lib::setClock(std::function<int32_t()> clock) { LibState::get().clock = std::move(clock); }

void Lib::exit() { LibState::get().quitRequested = true; }

void Lib::guard(const std::function<void()>& callback) {
  try {
    callback();
  } catch (const rt::Error& error) {
    reportUncaught(error);
  } catch (const std::exception& error) {
    reportUncaught(error.what());
  } catch (...) {
    reportUncaught("Unknown exception");
  }
}

void Lib::reportUncaught(const rt::Error& error) { reportUncaught(error.message(), error.stack()); }

void Lib::reportUncaught(const std::string& message, const std::vector<std::string>& stack) {
  LibState& s = LibState::get();
  // The event is only sent when the root has loaderInfo. Anything its listeners throw is swallowed
  // so the report still prints and the process still ends.
  if (s.root && s.root->loaderInfo) {
    events::Event e(display::LoaderInfo::UNCAUGHT_ERROR);
    try {
      s.root->loaderInfo->dispatchEvent(e);
    } catch (...) {
    }
  }
  std::fprintf(stderr, "%s\n", message.c_str());
  for (auto& frame : stack) std::fprintf(stderr, "Called from %s\n", frame.c_str());
  // _Exit runs no destructors or exit handlers, so saves are finished and both streams flushed by
  // hand first.
  finishSaves();
  std::fflush(stderr);
  std::fflush(stdout);
  std::_Exit(1);
}

}  // namespace plinth
