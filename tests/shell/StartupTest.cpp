// Runs the real start-up in a child process and checks what a user would see:
// exit statuses, the error lines, and the window the program asked for.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

RunResult runHook(const std::string& hook) {
  std::string dir = ::testing::TempDir();
  std::string out = dir + "hook-" + hook + ".out", err = dir + "hook-" + hook + ".err";
  std::string cmd = "BRIMVEX_TEST_HOOK=" + hook + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                    "timeout 60 " + BRIMVEX_TESTHOOK + " >" + out + " 2>" + err;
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
