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
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "plinth/Lib.hpp"
#include "plinth/display/LoaderInfo.hpp"
#include "plinth/display/Sprite.hpp"
#include "plinth/display/Stage.hpp"
#include "plinth/sdl/SdlWindow.hpp"
#include "rt/Error.hpp"
#include "support/FakePlatform.hpp"
#include "support/ScopedEnv.hpp"
#if defined(BRIMVEX_X11) && defined(SDL_VIDEO_DRIVER_X11)
// Last: the X11 headers define macros (None, Status, Bool); this file is
// kept out of unity units for them.
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "support/StandInWindowManager.hpp"
#endif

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
  // The new size is taken before the next frame, after the turn's events.
  EXPECT_EQ(heard, (std::vector<std::string>{"deactivate", "activate", "resize 1000x650"}));
  EXPECT_EQ(Lib::stage()->mouseStageX, 17);
  EXPECT_EQ(Lib::stage()->mouseStageY, 23);
}

// The stage takes the size the renderer draws to before each frame, whatever
// size window events claim: a full-screen switch that the window system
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
// the object lives (windows may come and go in it); unavailable where the
// machine has no Xvfb.
class BareXServer {
 public:
  BareXServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      // -noreset: a server that resets when its last client leaves refuses
      // the next one for a moment.
      // -br: what no window draws is black, never the white the tests' stages clear to.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
             "-noreset", "-br", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The server writes its display number once it listens, then a newline;
    // a server that says nothing within a minute counts as missing.
    std::string number;
    char c = 0;
    pollfd answer{fds[0], POLLIN, 0};
    while (pid_ > 0) {
      int ready = poll(&answer, 1, 60000);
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

using testing_support::ScopedEnv;

#if defined(BRIMVEX_X11) && defined(SDL_VIDEO_DRIVER_X11)
// A renderer as SDL_RENDER_DRIVER names it; empty for the one SDL picks.
struct RendererCase {
  std::string driver;
};

void PrintTo(const RendererCase& c, std::ostream* os) { *os << (c.driver.empty() ? "SDL's pick" : c.driver); }

std::vector<RendererCase> renderersToTry() {
  std::vector<RendererCase> cases{{""}};
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info{};
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name) cases.push_back({info.name});
  }
  return cases;
}

// The full-screen switches on an X server with no window manager (or one the
// test plays), 1280 x 800, read back from the X server: what is shown, not
// what the renderer believes it drew.
struct BareServerFullScreenTest : LibTest, ::testing::WithParamInterface<RendererCase> {
  static constexpr uint32_t kFill = 0x336699;  // the stage's picture; the clear colour is white

  // A picture laid out as the game lays itself out: the layout (here, the
  // size to fill) is made on the stage's resize event and the picture drawn
  // from it in each frame's update: the stage filled, with an 8-pixel red
  // mark at its bottom-right corner. A frame drawn at a size it was not laid
  // out for shows white (the clear colour) or misses the mark.
  static void drawFromTheLayout() {
    auto sprite = std::make_shared<plinth::display::Sprite>();
    auto* stage = Lib::stage();
    stage->addChild(sprite);
    auto layout = std::make_shared<std::pair<int, int>>(stage->stageWidth(), stage->stageHeight());
    stage->addEventListener(Event::RESIZE, [layout, stage](Event&) {
      *layout = {stage->stageWidth(), stage->stageHeight()};
    });
    stage->addEventListener(Event::ENTER_FRAME, [layout, sprite](Event&) {
      auto [w, h] = *layout;
      sprite->graphics->clear();
      sprite->graphics->beginFill(kFill);
      sprite->graphics->drawRect(0, 0, w, h);
      sprite->graphics->beginFill(0xFF0000);
      sprite->graphics->drawRect(w - 8, h - 8, 8, 8);
    });
  }

  static SDL_SysWMinfo x11() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_GetWindowWMInfo(SdlWindow::current()->window(), &info);
    return info;
  }

  // The X window's size and its four corner pixels as the X server has them
  // ("1280x800 336699 336699 336699 ff0000"); "no image" where the server
  // refuses to read one back (a corner off the screen).
  static std::string shown() {
    SDL_SysWMinfo info = x11();
    Display* x = info.info.x11.display;
    XErrorHandler previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::string text = corners(x, info.info.x11.window);
    XSetErrorHandler(previous);
    return text;
  }

  static std::string corners(Display* x, Window window) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, window, &a)) return "no window";
    std::string text = std::to_string(a.width) + "x" + std::to_string(a.height);
    for (auto [left, top] :
         {std::pair{1, 1}, {a.width - 2, 1}, {1, a.height - 2}, {a.width - 2, a.height - 2}}) {
      XImage* image = XGetImage(x, window, left, top, 1, 1, AllPlanes, ZPixmap);
      if (!image) return "no image";
      char hex[8];
      std::snprintf(hex, sizeof hex, "%06lx", XGetPixel(image, 0, 0) & 0xFFFFFF);
      text += std::string(" ") + hex;
      XDestroyImage(image);
    }
    return text;
  }

  // The picture of drawFromTheLayout filling a window of that size.
  static std::string right(const char* size) { return std::string(size) + " 336699 336699 336699 ff0000"; }

  std::optional<BareXServer> server;
  std::optional<ScopedEnv> display, video, renderer;

  void SetUp() override {
    server.emplace();
    if (server->display().empty()) GTEST_SKIP() << "no Xvfb on this machine";
    display.emplace("DISPLAY", server->display());
    video.emplace("SDL_VIDEODRIVER", "x11");
    renderer.emplace("SDL_RENDER_DRIVER", GetParam().driver.empty()
                                              ? std::nullopt
                                              : std::optional<std::string>(GetParam().driver));
  }

  // Runs the game-like window (1200 x 700, resizable, white, with `flags`
  // besides) until Lib::exit (or `frameLimit` frames), calling `onFrame(n)` on
  // frame n; returns the renderer's name.
  static std::string run(std::function<void(int)> onFrame, int frameLimit = 200, int flags = 0) {
#if defined(__SANITIZE_ADDRESS__)
    // The X client library keeps a little memory for good once it has talked
    // to a server.
    __lsan::ScopedDisabler xlibKeepsSomeMemory;
#endif
    std::string name;
    Lib::setFrameLimit(frameLimit);
    Lib::create(
        [&] {
          SDL_RendererInfo info{};
          SDL_GetRendererInfo(SdlWindow::current()->renderer(), &info);
          name = info.name ? info.name : "";
          drawFromTheLayout();
          onFrames(onFrame);
        },
        1200, 700, 60, 0xFFFFFF, Lib::RESIZABLE | flags);
    return name;
  }
};

// Without a window manager nobody grants the full-screen request: the kit
// gives the window the screen itself, and its place back (also from a full
// screen the window was opened in). Every picture shown, read back at each
// frame from the switch on, is one laid out for the size it is shown at: the
// old one until the window changes, then the new one.
TEST_P(BareServerFullScreenTest, WithoutAWindowManagerEveryPictureShownIsLaidOutForItsSize) {
  for (bool openedFull : {false, true}) {
    SCOPED_TRACE(openedFull ? "opened full screen" : "opened in a window");
    const char* first = openedFull ? "1280x800" : "1200x700";
    const char* other = openedFull ? "1200x700" : "1280x800";
    std::vector<std::string> wrong, seen;
    std::string name = run(
        [&](int n) {
          if (n >= 2) {
            std::string now = shown();
            if (now != right(first) && now != right(other))
              wrong.push_back("frame " + std::to_string(n) + ": " + now);
            if (n == 2 || n == 8 || n == 14) seen.push_back(now);
          }
          auto* stage = Lib::stage();
          if (n == 2 || n == 8)
            stage->setDisplayState((n == 2) != openedFull ? StageDisplayState::FULL_SCREEN
                                                          : StageDisplayState::NORMAL);
          if (n == 14) Lib::exit();
        },
        200, openedFull ? Lib::FULLSCREEN : 0);
    if (name.empty()) GTEST_SKIP() << "no renderer";
    EXPECT_EQ(wrong, std::vector<std::string>{}) << "renderer " << name;
    EXPECT_EQ(seen, (std::vector<std::string>{right(first), right(other), right(first)}))
        << "renderer " << name;
  }
}

// A window manager played by the test grants full screen, and the way back,
// only a while after it is asked: at the next frame, 45 frames later (a loaded
// desktop, a compositor's animation), or 3 s later (on the software renderer
// only: the wait is the same on every renderer). Meanwhile the game goes on
// being drawn in its window as it is; the stage follows the grant whenever it
// comes; and no picture is ever shown at a size it was not laid out for (no
// white shows, read back at every frame).
TEST_P(BareServerFullScreenTest, AGrantThatComesLateIsFollowed) {
  struct Case {
    const char* what;
    int frames;
    int64_t ms;
  };
  std::vector<Case> cases = {{"the next frame", 1, 0}, {"45 frames", 45, 0}};
  if (GetParam().driver == "software") cases.push_back({"3 s", 0, 3000});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("granted after ") + c.what);
    std::optional<testing_support::StandInWindowManager> manager;
    std::vector<std::string> seen, white;
    int asked = 0, granted = 0, switches = 0;
    Uint64 askedAt = 0;
    std::string name = run(
        [&](int n) {
          auto* stage = Lib::stage();
          std::string now = n > 1 ? shown() : "";
          if (now.find("ffffff") != std::string::npos)
            white.push_back("frame " + std::to_string(n) + ": " + now);
          if (n == 1) manager.emplace(server->display().c_str());
          if (n == 2) stage->setDisplayState(StageDisplayState::FULL_SCREEN);
          if (granted && n == granted + 3) {
            seen.push_back(now + " stage " + std::to_string(stage->stageWidth()) + "x" +
                           std::to_string(stage->stageHeight()));
            granted = 0;
            if (++switches == 2) {
              Lib::exit();
              return;
            }
            stage->setDisplayState(StageDisplayState::NORMAL);
          }
          if (!manager->pump()) return;
          if (!asked) {
            asked = n;
            askedAt = SDL_GetTicks64();
          }
          if (n - asked >= c.frames && SDL_GetTicks64() - askedAt >= static_cast<Uint64>(c.ms)) {
            seen.push_back(now);  // what was shown while the grant waited
            manager->grant();
            granted = n;
            asked = 0;
          }
        },
        1000);
    manager.reset();
    if (name.empty()) GTEST_SKIP() << "no renderer";
    EXPECT_EQ(seen, (std::vector<std::string>{right("1200x700"), right("1280x800") + " stage 1280x800",
                                              right("1280x800"), right("1200x700") + " stage 1200x700"}))
        << "renderer " << name;
    EXPECT_EQ(white, std::vector<std::string>{}) << "renderer " << name;
  }
}

// The window manager played by the test switches full screen on its own (its
// full-screen key): the stage's display state follows, both ways, without the
// kit asking anything in answer, so that the game's next F (a toggle on the
// display state) switches back at once. A change of the manager's state read
// while the game's own switch waits for its grant (the manager keeps the
// window above the others meanwhile) does not undo the switch.
TEST_P(BareServerFullScreenTest, TheStageFollowsTheFullScreenTheWindowManagerSwitchesOnItsOwn) {
  auto name = [](StageDisplayState state) {
    return state == StageDisplayState::NORMAL        ? "NORMAL"
           : state == StageDisplayState::FULL_SCREEN ? "FULL_SCREEN"
                                                     : "FULL_SCREEN_INTERACTIVE";
  };
  // The game's F.
  auto toggle = [] {
    auto* stage = Lib::stage();
    stage->setDisplayState(stage->displayState() == StageDisplayState::NORMAL
                               ? StageDisplayState::FULL_SCREEN_INTERACTIVE
                               : StageDisplayState::NORMAL);
  };
  struct Case {
    const char* what;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the manager puts the window full screen",
       {"stage FULL_SCREEN 1280x800", "asked to leave full screen", "stage NORMAL 1200x700",
        "requests heard: 1"}},
      {"the manager takes the window out of full screen",
       {"stage FULL_SCREEN_INTERACTIVE while the grant waits", "stage FULL_SCREEN_INTERACTIVE 1280x800",
        "stage NORMAL 1200x700", "asked for full screen", "requests heard: 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool managerFirst = &c == &cases[0];
    std::optional<testing_support::StandInWindowManager> manager;
    std::vector<std::string> seen;
    int step = 0, since = 0;
    std::string rendererName = run(
        [&](int n) {
          auto* stage = Lib::stage();
          const std::string now = "stage " + std::string(name(stage->displayState())) + " " +
                                  std::to_string(stage->stageWidth()) + "x" +
                                  std::to_string(stage->stageHeight());
          if (n == 1) {
            manager.emplace(server->display().c_str());
            return;
          }
          const bool asked = manager->pump();
          const Window window = x11().info.x11.window;
          // Waits for `done`; past a generous bound what is seen is taken
          // as it is, and the case ends.
          auto awaited = [&](bool done) {
            if (done) return true;
            if (n - since < 120) return false;
            seen.push_back(now + " after " + std::to_string(n - since) + " frames");
            Lib::exit();
            return false;
          };
          auto next = [&] {
            ++step;
            since = n;
          };
          auto request = [&] {
            seen.push_back(*manager->requested() ? "asked for full screen" : "asked to leave full screen");
          };
          if (managerFirst) {
            if (step == 0) {
              manager->switchFullScreen(window, true);
              next();
            } else if (step == 1) {
              if (!awaited(stage->displayState() != StageDisplayState::NORMAL && now.ends_with("1280x800")))
                return;
              seen.push_back(now);
              toggle();
              next();
            } else if (step == 2) {
              if (!awaited(asked)) return;
              request();
              manager->grant();
              next();
            } else if (awaited(now.ends_with("1200x700"))) {
              seen.push_back(now);
              Lib::exit();
            }
            return;
          }
          if (step == 0) {
            toggle();
            next();
          } else if (step == 1) {
            if (!awaited(asked)) return;
            manager->keepAbove(window, true);
            next();
          } else if (step == 2) {
            if (n - since < 5) return;
            seen.push_back(std::string("stage ") + name(stage->displayState()) + " while the grant waits");
            manager->grant();
            next();
          } else if (step == 3) {
            if (!awaited(now.ends_with("1280x800"))) return;
            seen.push_back(now);
            manager->switchFullScreen(window, false);
            next();
          } else if (step == 4) {
            if (!awaited(stage->displayState() == StageDisplayState::NORMAL && now.ends_with("1200x700")))
              return;
            seen.push_back(now);
            toggle();
            next();
          } else if (awaited(asked)) {
            request();
            Lib::exit();
          }
        },
        1000);
    // Every request the manager heard came before the last one seen.
    seen.push_back("requests heard: " + std::to_string(manager->requests()));
    manager.reset();
    if (rendererName.empty()) GTEST_SKIP() << "no renderer";
    EXPECT_EQ(seen, c.expected) << "renderer " << rendererName;
  }
}

// No window event asks the X server anything: each question would be a round
// trip, and moves, the pointer's comings and goings and exposures come by the
// dozen. A new size is taken before the next frame from what SDL knows, and
// the window manager's state, when a property change says it changed, is read
// then.
TEST_F(LibTest, NoWindowEventAsksTheXServer) {
  BareXServer server;
  if (server.display().empty()) GTEST_SKIP() << "no Xvfb on this machine";
  ScopedEnv display("DISPLAY", server.display());
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  const std::vector<SDL_WindowEventID> events = {
      SDL_WINDOWEVENT_SHOWN,      SDL_WINDOWEVENT_EXPOSED,  SDL_WINDOWEVENT_MOVED,
      SDL_WINDOWEVENT_ENTER,      SDL_WINDOWEVENT_LEAVE,    SDL_WINDOWEVENT_FOCUS_GAINED,
      SDL_WINDOWEVENT_TAKE_FOCUS, SDL_WINDOWEVENT_HIT_TEST, SDL_WINDOWEVENT_SIZE_CHANGED,
      SDL_WINDOWEVENT_RESIZED,
  };
  std::vector<std::string> asked;
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler xlibKeepsSomeMemory;
#endif
  Lib::create(
      [&] {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_GetWindowWMInfo(SdlWindow::current()->window(), &info);
        for (SDL_WindowEventID what : events) {
          SDL_Event e{};
          e.type = SDL_WINDOWEVENT;
          e.window.windowID = SDL_GetWindowID(SdlWindow::current()->window());
          e.window.event = what;
          e.window.data1 = 320;
          e.window.data2 = 200;
          // The serial of the next request to the server counts the requests.
          const unsigned long before = XNextRequest(info.info.x11.display);
          SdlWindow::current()->handleEvent(e);
          if (XNextRequest(info.info.x11.display) != before) asked.push_back("event " + std::to_string(what));
        }
        // Nor does the X server's word that a property of the window changed,
        // the window manager's state among them: that is read before a frame.
        for (const char* property : {"_NET_WM_STATE", "WM_NAME"}) {
          Display* x = info.info.x11.display;
          SDL_SysWMmsg message{};
          SDL_VERSION(&message.version);
          message.subsystem = SDL_SYSWM_X11;
          XPropertyEvent& change = message.msg.x11.event.xproperty;
          change.type = PropertyNotify;
          change.display = x;
          change.window = info.info.x11.window;
          change.atom = XInternAtom(x, property, False);
          change.state = PropertyNewValue;
          SDL_Event e{};
          e.type = SDL_SYSWMEVENT;
          e.syswm.msg = &message;
          const unsigned long before = XNextRequest(x);
          SdlWindow::current()->handleEvent(e);
          if (XNextRequest(x) != before) asked.push_back(std::string("property ") + property);
        }
        Lib::exit();
      },
      320, 200);
  EXPECT_EQ(asked, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Renderers, BareServerFullScreenTest, ::testing::ValuesIn(renderersToTry()),
                         [](const ::testing::TestParamInfo<RendererCase>& info) {
                           return info.param.driver.empty() ? std::string("SdlsPick") : info.param.driver;
                         });
#endif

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
