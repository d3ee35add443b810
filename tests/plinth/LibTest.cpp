#include <SDL.h>
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "plinth/Lib.hpp"
#include "plinth/display/LoaderInfo.hpp"
#include "plinth/sdl/SdlWindow.hpp"
#include "plinth/sdl/ShownSize.hpp"
#include "rt/Error.hpp"
#include "support/FakePlatform.hpp"

using plinth::Lib;
using plinth::display::LoaderInfo;
using plinth::display::StageDisplayState;
using plinth::events::Event;
using plinth::sdl::SdlWindow;

namespace {

struct LibTest : ::testing::Test {
  // Calls `onFrame(n)` on frame n (1, 2, ...) from a stage listener.
  static void onFrames(std::function<void(int)> onFrame) {
    auto count = std::make_shared<int>(0);
    Lib::stage()->addEventListener(Event::ENTER_FRAME, [count, onFrame](Event&) { onFrame(++*count); });
  }

  static void push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

  static void pushWindowEvent(Uint8 what, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SdlWindow::current()->window());
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    SDL_PushEvent(&e);
  }
};

TEST_F(LibTest, HeadlessCreateRecordsTheRequestAndPutsTheRootOnTheStage) {
  int ready = 0;
  Lib::createHeadless(
      [&] {
        ++ready;
        ASSERT_NE(Lib::current(), nullptr);
        EXPECT_EQ(Lib::current()->stage(), Lib::stage());
      },
      1200, 700, 60, 0x123456);
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(Lib::windowRequest().width, 1200);
  EXPECT_EQ(Lib::windowRequest().height, 700);
  EXPECT_EQ(Lib::windowRequest().color, 0x123456u);
  EXPECT_EQ(Lib::stage()->stageWidth(), 1200);
  EXPECT_EQ(Lib::stage()->color, 0x123456u);
}

TEST_F(LibTest, CreateOpensTheRequestedWindowRunsFramesAndEndsOnQuit) {
  constexpr int flags = Lib::RESIZABLE | Lib::HARDWARE | Lib::VSYNC | Lib::ALLOW_SHADERS;
  int frames = 0;
  bool rootOnStageWhenReady = false;
  Lib::create(
      [&] {
        rootOnStageWhenReady = Lib::current() && Lib::current()->stage() == Lib::stage();
        SDL_Window* w = SdlWindow::current()->window();
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        EXPECT_EQ(width, 1200);
        EXPECT_EQ(height, 700);
        EXPECT_STREQ(SDL_GetWindowTitle(w), "Brimvex !");
        EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_RESIZABLE);
        EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS);
        onFrames([&](int n) {
          frames = n;
          if (n == 3) push(SDL_QUIT);
        });
      },
      1200, 700, 60, 0xFFFFFF, flags, "Brimvex !");
  EXPECT_TRUE(rootOnStageWhenReady);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(Lib::windowRequest().flags, 156);
  EXPECT_EQ(Lib::windowRequest().title, "Brimvex !");
  EXPECT_EQ(Lib::windowRequest().frameRate, 60);
  EXPECT_EQ(SdlWindow::current(), nullptr);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(LibTest, ClosingTheWindowEndsCreate) {
  int frames = 0;
  Lib::create(
      [&] {
        onFrames([&](int n) {
          frames = n;
          if (n == 2) pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        });
      },
      320, 200);
  EXPECT_EQ(frames, 2);
}

TEST_F(LibTest, ExitEndsTheLoop) {
  int frames = 0;
  Lib::create(
      [&] {
        onFrames([&](int n) {
          frames = n;
          Lib::exit();
        });
      },
      320, 200);
  EXPECT_EQ(frames, 1);
  Lib::reset();
  Lib::create(
      [&] {
        Lib::exit();
        onFrames([&](int n) { frames = 10 + n; });
      },
      320, 200);
  EXPECT_EQ(frames, 1);  // exit during the ready callback: no frame at all
}

TEST_F(LibTest, TheFrameLimitEndsTheLoop) {
  int frames = 0;
  Lib::setFrameLimit(4);
  Lib::create([&] { onFrames([&](int n) { frames = n; }); }, 320, 200);
  EXPECT_EQ(frames, 4);
}

TEST_F(LibTest, WindowEventsBecomeStageEvents) {
  std::vector<std::string> heard;
  Lib::setFrameLimit(10);
  Lib::create(
      [&] {
        auto* stage = Lib::stage();
        for (const char* type : {Event::RESIZE, Event::ACTIVATE, Event::DEACTIVATE})
          stage->addEventListener(type, [&, stage](Event& e) {
            heard.push_back(e.type == Event::RESIZE ? "resize " + std::to_string(stage->stageWidth()) + "x" +
                                                          std::to_string(stage->stageHeight())
                                                    : e.type);
          });
        onFrames([&](int n) {
          if (n != 1) return;
          heard.clear();  // whatever the driver reported on opening
          SDL_SetWindowSize(SdlWindow::current()->window(), 1000, 650);
          pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 650);
          pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
          pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
          pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
          SDL_Event motion{};
          motion.type = SDL_MOUSEMOTION;
          motion.motion.x = 17;
          motion.motion.y = 23;
          SDL_PushEvent(&motion);
        });
      },
      1200, 700);
  EXPECT_EQ(heard, (std::vector<std::string>{"resize 1000x650", "deactivate", "activate"}));
  EXPECT_EQ(Lib::stage()->mouseStageX, 17);
  EXPECT_EQ(Lib::stage()->mouseStageY, 23);
}

// The stage takes the size the renderer draws to after every window event,
// whatever size the event claims: a full-screen switch that the window system
// ignores leaves the window, and so the stage, as it was.
TEST_F(LibTest, TheStageKeepsTheDrawnSizeWhateverWindowEventsClaim) {
  std::vector<std::string> heard;
  Lib::setFrameLimit(8);
  Lib::create(
      [&] {
        auto* stage = Lib::stage();
        stage->addEventListener(Event::RESIZE, [&, stage](Event&) {
          heard.push_back(std::to_string(stage->stageWidth()) + "x" + std::to_string(stage->stageHeight()));
        });
        onFrames([&](int n) {
          SDL_Window* w = SdlWindow::current()->window();
          if (n == 1) {
            heard.clear();
            pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1280, 800);  // full screen assumed, not given
            pushWindowEvent(SDL_WINDOWEVENT_RESIZED, 1280, 800);
          } else if (n == 3) {
            heard.push_back("frame 3");
            SDL_SetWindowSize(w, 700, 10);
          } else if (n == 5) {
            heard.push_back("frame 5");
            SDL_SetWindowSize(w, 1, 1);
            pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
          }
        });
      },
      320, 200);
  EXPECT_EQ(heard, (std::vector<std::string>{"frame 3", "700x10", "frame 5", "1x1"}));
  EXPECT_EQ(Lib::stage()->stageWidth(), 1);
  EXPECT_EQ(Lib::stage()->stageHeight(), 1);
}

// An X server of its own with no window manager, 1280 x 800, for as long as
// the object lives; unavailable where the machine has no Xvfb.
class BareXServer {
 public:
  BareXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it listens, then a newline;
    // a server that says nothing within ten seconds counts as missing.
    std::string number;
    char c = 0;
    pollfd answer{fds[0], POLLIN, 0};
    while (pid_ > 0) {
      int ready = poll(&answer, 1, 10000);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) {
        number.clear();
        break;
      }
      ssize_t n = read(fds[0], &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~BareXServer() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Sets an environment variable for the object's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Without a window manager, SDL takes a full-screen switch as done and reports
// the screen's size for the window and the renderer while the X window keeps
// its size: the stage keeps the size that is seen.
TEST_F(LibTest, FullScreenThatTheWindowSystemIgnoresLeavesTheStageTheShownSize) {
  BareXServer server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb on this machine";
  ScopedEnv display("DISPLAY", server.display());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  int sdlWidth = 0, shownWidth = 0, stageWidth = 0, stageHeight = 0;
#if defined(__SANITIZE_ADDRESS__)
  // The X client library keeps a little memory for good once it has talked
  // to a server.
  __lsan::ScopedDisabler xlibKeepsSomeMemory;
#endif
  Lib::setFrameLimit(20);
  Lib::create(
      [&] {
        onFrames([&](int n) {
          SDL_Window* w = SdlWindow::current()->window();
          if (n == 2) Lib::stage()->setDisplayState(StageDisplayState::FULL_SCREEN);
          if (n == 18) {
            SDL_GetWindowSize(w, &sdlWidth, nullptr);
            shownWidth = plinth::sdl::shownWindowSize(w).value_or(plinth::sdl::WindowSize{}).width;
            stageWidth = Lib::stage()->stageWidth();
            stageHeight = Lib::stage()->stageHeight();
          }
        });
      },
      1200, 700, 60, 0xFFFFFF, Lib::RESIZABLE);
  EXPECT_EQ(sdlWidth, 1280);  // what SDL believes
  EXPECT_EQ(shownWidth, 1200);
  EXPECT_EQ(stageWidth, 1200);
  EXPECT_EQ(stageHeight, 700);
}

TEST_F(LibTest, DisplayStateSwitchesFullScreen) {
  Uint32 full = 0, windowed = 0;
  Lib::create(
      [&] {
        onFrames([&](int n) {
          SDL_Window* w = SdlWindow::current()->window();
          if (n == 1) Lib::stage()->setDisplayState(StageDisplayState::FULL_SCREEN);
          if (n == 2) {
            full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            Lib::stage()->setDisplayState(StageDisplayState::NORMAL);
          }
          if (n == 3) {
            windowed = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
            Lib::exit();
          }
        });
      },
      320, 200);
  EXPECT_EQ(full, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  EXPECT_EQ(windowed, 0u);
}

TEST_F(LibTest, AFrameIsClearedToTheStageColour) {
  Uint32 pixel = 0;
  Lib::create(
      [&] {
        onFrames([&](int n) {
          if (n < 2) return;  // frame 1 has been presented by now
          SDL_Rect at{5, 5, 1, 1};
          SDL_RenderReadPixels(SdlWindow::current()->renderer(), &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
          Lib::exit();
        });
      },
      64, 48, 60, 0x336699);
  EXPECT_EQ(pixel, 0xFF336699u);
}

TEST_F(LibTest, FullScreenAndBorderlessFlagsReachTheWindow) {
  Uint32 windowFlags = 0;
  StageDisplayState state = StageDisplayState::NORMAL;
  Lib::create(
      [&] {
        windowFlags = SDL_GetWindowFlags(SdlWindow::current()->window());
        state = Lib::stage()->displayState();
        Lib::exit();
      },
      320, 200, 60, 0, Lib::FULLSCREEN | Lib::BORDERLESS);
  EXPECT_EQ(windowFlags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
  EXPECT_TRUE(windowFlags & SDL_WINDOW_BORDERLESS);
  EXPECT_EQ(state, StageDisplayState::FULL_SCREEN);
}

using LibDeathTest = LibTest;

TEST_F(LibDeathTest, AnErrorEscapingACallbackPrintsMessageAndStackAndExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Lib::guard([] { rt::fail("boom in a frame"); }), ::testing::ExitedWithCode(1),
              "boom in a frame\nCalled from ");
}

// Not only the runtime's errors: a thread that does not start, a failed
// allocation or anything else thrown ends the process the same way, never
// in an abort.
TEST_F(LibDeathTest, AnyExceptionEscapingACallbackPrintsItsMessageAndExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto systemError = [] {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again), "no thread");
  };
  EXPECT_EXIT(Lib::guard(systemError), ::testing::ExitedWithCode(1),
              "^no thread: Resource temporarily unavailable\n$");
  EXPECT_EXIT(Lib::guard([] { throw std::bad_alloc(); }), ::testing::ExitedWithCode(1), "^std::bad_alloc\n$");
  EXPECT_EXIT(Lib::guard([] { throw std::out_of_range("past the end"); }), ::testing::ExitedWithCode(1),
              "^past the end\n$");
  EXPECT_EXIT(Lib::guard([] { throw 7; }), ::testing::ExitedWithCode(1), "^Unknown exception\n$");
}

// What the window's loop lets escape outside its own guards (its drawing, its
// event pump) ends the process as an error in a frame does.
TEST_F(LibDeathTest, AnExceptionEscapingTheWindowsLoopExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct FailingWindow : testing_support::FakeWindow {
    using FakeWindow::FakeWindow;
    void run() override { throw std::bad_alloc(); }
  };
  std::vector<std::string> log;
  testing_support::ScopedPlatform failingLoop([&](plinth::platform::Platform& p) {
    p.windows = [&](const Lib::WindowRequest&) { return std::make_unique<FailingWindow>(64, 48, log); };
  });
  EXPECT_EXIT(Lib::create([] {}, 64, 48), ::testing::ExitedWithCode(1), "^std::bad_alloc\n$");
}

TEST_F(LibDeathTest, AnErrorInTheReadyCallbackIsReportedThroughTheLoaderInformation) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Lib::createHeadless(
                  [] {
                    Lib::current()->loaderInfo = LoaderInfo::create();
                    Lib::current()->loaderInfo->addEventListener(
                        LoaderInfo::UNCAUGHT_ERROR, [](Event&) { std::fprintf(stderr, "uncaught heard\n"); });
                    rt::fail("boom when ready");
                  },
                  100, 100),
              ::testing::ExitedWithCode(1), "uncaught heard\nboom when ready\n");
}

TEST_F(LibDeathTest, AnErrorInAFrameOfTheWindowLoopExitsOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(Lib::create([] { onFrames([](int) { rt::fail("boom in the loop"); }); }, 100, 100),
              ::testing::ExitedWithCode(1), "boom in the loop");
}

}  // namespace
