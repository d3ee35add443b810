#pragma once
// The application's entry into the platform kit: the package record, the
// window request, the root display object, the millisecond clock and exit.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"

namespace rt {
class Error;
}

namespace plinth {

namespace net {
class URLRequest;
}

class Lib {
 public:
  static constexpr int FULLSCREEN = 1;
  static constexpr int BORDERLESS = 2;
  static constexpr int RESIZABLE = 4;
  static constexpr int HARDWARE = 8;
  static constexpr int VSYNC = 16;
  static constexpr int HW_AA = 32;
  static constexpr int HW_AA_HIRES = 96;
  static constexpr int ALLOW_SHADERS = 128;
  static constexpr int REQUIRE_SHADERS = 256;
  static constexpr int DEPTH_BUFFER = 512;
  static constexpr int STENCIL_BUFFER = 1024;

  struct Package {
    std::string company, file, packageName, version;
  };
  struct WindowRequest {
    int width = 0;
    int height = 0;
    double frameRate = 60;
    uint32_t color = 0xFFFFFF;
    int flags = 0;
    std::string title;
  };

  static void setPackage(const std::string& company, const std::string& file, const std::string& packageName,
                         const std::string& version);
  static const Package& package();

  // Opens the platform's window (platform::current().windows), makes the
  // stage and the root display object, calls onReady once (errors in it are
  // reported as uncaught), then runs the event loop until the window is
  // closed or exit() is called, and closes the window. The stage and root
  // stay until reset(). An rt::Error when no window opens.
  static void create(const std::function<void()>& onReady, int width, int height, double frameRate = 60,
                     uint32_t color = 0xFFFFFF, int flags = 0, const std::string& title = "");
  // Tests: create()'s loop also ends after this many frames (0: no limit).
  static void setFrameLimit(int frames);
  // The window request create() received (tests read it back).
  static const WindowRequest& windowRequest();

  // create() on the headless backend's window, which shows nothing and has no
  // loop of its own: makes the stage and root and calls onReady, for tests
  // that drive frames by hand (stage().enterFrame(), or FrameLoop turns). With
  // a frame limit set, runs that many loop turns first, without pacing.
  static void createHeadless(const std::function<void()>& onReady, int width, int height,
                             double frameRate = 60, uint32_t color = 0xFFFFFF);
  // Drops the stage and root (tests).
  static void reset();

  // The root display object, on the stage once create() has made it.
  static std::shared_ptr<display::Sprite> current();
  static display::Stage* stage();

  // Milliseconds since the kit started. Tests may install their own clock.
  static int32_t getTimer();
  static void setClock(std::function<int32_t()> clock);

  // Ends the event loop; the process then leaves create().
  static void exit();

  // Opens the request's address in the system browser, with no shell between
  // (the target window name is only a hint the opener may ignore). Only web
  // addresses (net::URLRequest::isWebURL) are handed on; false for others or
  // when the opener reports a failure.
  static bool getURL(const net::URLRequest& request, const std::string& window = "");
  // Tests: replaces the system opener (none restores it).
  static void setURLOpener(std::function<bool(const std::string& url)> opener);

  // Runs a platform callback; any exception escaping it is reported (its
  // message, and an rt::Error's call stack, on standard error) and ends the
  // process with status 1.
  static void guard(const std::function<void()>& callback);
  [[noreturn]] static void reportUncaught(const rt::Error& error);
  [[noreturn]] static void reportUncaught(const std::string& message,
                                          const std::vector<std::string>& stack = {});
};

}  // namespace plinth
