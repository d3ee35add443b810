// Runs the real start-up in a child process and checks what a user would see:
// exit statuses, the error lines, and the window the program asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// `env` is the command's environment changes, before the program. The output
// files carry the process id: other runs of these tests may share the folder.
RunResult runHook(const std::string& hook,
                  const std::string& env = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", int seconds = 60) {
  std::string dir = ::testing::TempDir();
  std::string base = dir + "hook-" + hook + "-" + std::to_string(getpid());
  std::string out = base + ".out", err = base + ".err";
  std::string cmd = "BRIMVEX_TEST_HOOK=" + hook + " " + env + " timeout " + std::to_string(seconds) + " " +
                    BRIMVEX_TESTHOOK + " >" + out + " 2>" + err;
  int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(out);
  r.err = slurp(err);
  return r;
}

}  // namespace

TEST(Startup, OpensTheRequestedWindowAndExitsZeroWhenClosed) {
  RunResult r = runHook("close");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("window 1200x700 fps 60 color FFFFFF flags 156 title Brimvex !\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("stage 1200x700 fps 60\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("scene switched 1 initiated 1 font font/uni0553-webfont.ttf\n"), std::string::npos)
      << r.out;
}

// Quitting once the menu's music plays tears down sounds that are still
// listed as playing; the sanitizer build catches any read of freed memory on
// the way out.
TEST(Startup, ClosingTheWindowDuringTheMenuMusicExitsZero) {
  RunResult r = runHook("menu-close");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("menu music 1 playing 1\n"), std::string::npos) << r.out;
}

// The same on a real X server, with the renderer SDL picks (OpenGL) and the
// leak checker's options as a player's run has them (none): in the sanitizer
// build, the program's own suppressions cover the system libraries' leaks.
TEST(Startup, ClosingTheWindowDuringTheMenuMusicOnARealServerExitsZero) {
  if (std::system("command -v xvfb-run >/dev/null && command -v xauth >/dev/null") != 0)
    GTEST_SKIP() << "no xvfb-run on this machine";
  RunResult r = runHook("menu-close",
                        "env -u LSAN_OPTIONS -u SDL_RENDER_DRIVER SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
                        "xvfb-run -a -s '-screen 0 1280x800x24 -nolisten tcp'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("menu music 1 playing 1\n"), std::string::npos) << r.out;
}

TEST(Startup, ErrorInAStaticInitialiserPrintsOnStdoutAndExits255) {
  RunResult r = runHook("static-error");
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Error : statics failed\n");
  EXPECT_EQ(r.err, "");
}

TEST(Startup, ErrorEscapingAFrameOrTheReadyCallbackGoesToStderrWithStatus1) {
  for (const char* hook : {"frame-error", "ready-error"}) {
    RunResult r = runHook(hook);
    EXPECT_EQ(r.status, 1) << hook;
    std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first, std::string(hook) == "frame-error" ? "frame failed" : "ready failed");
    EXPECT_NE(r.err.find("Called from"), std::string::npos) << "call stack missing: " << r.err;
  }
}

// Not only the runtime's errors: whatever escapes the start-up ends it with
// 255, and whatever escapes the ready callback, a frame or an event with 1,
// its message first on standard error; nothing aborts.
TEST(Startup, EveryExceptionEndsWithTheDocumentedStatusAndMessage) {
  struct Case {
    const char* hook;
    const char* kind;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"static-error", "system_error", 255, "statics failed: Resource temporarily unavailable"},
      {"static-error", "bad_alloc", 255, "std::bad_alloc"},
      {"static-error", "int", 255, "Unknown exception"},
      {"ready-error", "system_error", 1, "ready failed: Resource temporarily unavailable"},
      {"frame-error", "bad_alloc", 1, "std::bad_alloc"},
      {"frame-error", "int", 1, "Unknown exception"},
      {"event-error", "runtime_error", 1, "event failed"},
      {"event-error", "rt", 1, "event failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.hook) + " " + c.kind);
    RunResult r = runHook(
        c.hook, std::string("BRIMVEX_TEST_THROW=") + c.kind + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    if (c.status == 255) {
      EXPECT_EQ(r.out, std::string("Error : ") + c.message + "\n");
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message) << r.err;
    }
  }
}

// Where no display can be found SDL would fall back to a driver that shows
// nothing, and the game would run unseen: start-up stops with its error.
TEST(Startup, WithoutADisplayTheStartUpErrorNamesTheCause) {
  RunResult r = runHook(
      "no-display",
      "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(r.status, 255) << r.out << r.err;
  EXPECT_EQ(
      r.out.rfind("Error : no display to show the window on (DISPLAY unset, WAYLAND_DISPLAY unset): ", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find("set SDL_VIDEODRIVER"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("the game ran"), std::string::npos) << r.out;
}

// The real game driven through SDL's events: pictures too large to draw,
// windows down to 1 x 1 in the menu, a run and the game over, a window event
// claiming a size that is not drawn, keys tapped faster than the frames, a
// click while a label is typed, and the labels after the run.
TEST(Startup, AScriptedRunThroughWhatUsedToEndOrGarbleTheGameEndsWithStatus0) {
  // The time limit only guards against a hang: a sanitizer build on a busy machine is slow.
  RunResult r = runHook("robust", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", 900);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  for (const char* line : {
           "huge pictures: still running\n",
           "menu: window 1x1 stage 1x1\n",
           "menu: window 10x700 stage 10x700\n",
           "menu: window 700x10 stage 700x10\n",
           "claimed 1280x800: stage 1200x700 drawn 1200x700\n",
           "sound off, label SOUNDS #OFF\n",
           "style before taps 3\n",
           // Of seven taps in one frame an odd count passes the hold: one, 3 to 4.
           "style after 7 taps 4, label COLOR MODE #4\n",
           "run: window 10x700 stage 10x700\n",
           "run: window 1x1 stage 1x1\n",
           "run ended\n",
           "game over: window 1x1 stage 1x1\n",
           "after the run: style 5 sound off, labels COLOR MODE #5 | SOUNDS #OFF\n",
           "script done in ",
       })
    EXPECT_NE(r.out.find(line), std::string::npos) << "missing: " << line << r.out;
  EXPECT_NE(r.out.find("BitmapData.draw: nothing drawn"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}
