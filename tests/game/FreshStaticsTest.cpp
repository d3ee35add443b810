// Every test starts with the statics of every layer as a new process has them:
// the test entry resets them through the class registry before and after each
// test. One static per layer (and the layers' state outside class statics)
// stands for the rest.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "corvel/CV.hpp"
#include "corvel/graphics/atlas/Atlas.hpp"
#include "engine/KP5.hpp"
#include "game/Main.hpp"
#include "game/managers/ScoreHub.hpp"
#include "plinth/Lib.hpp"
#include "plinth/ui/Multitouch.hpp"
#include "rt/Object.hpp"
#include "rt/Trace.hpp"

namespace {

struct LeftBehind {
  const char* what;
  std::function<void()> change;
  std::function<bool()> atStart;
};

bool tracesGoToStandardOutput() {
  testing::internal::CaptureStdout();
  rt::trace("Probe", 3, "line");
  return testing::internal::GetCapturedStdout() == "Probe:3: line\n";
}

const std::vector<LeftBehind>& leftBehind() {
  static const std::vector<LeftBehind> rows = {
      {"the runtime's trace output",
       [] { rt::setTraceHandler([](const std::string&, int, const std::string&) {}); },
       tracesGoToStandardOutput},
      {"the kit's stage", [] { plinth::Lib::createHeadless([] {}, 320, 200); },
       [] { return plinth::Lib::stage() == nullptr; }},
      {"Multitouch::maxTouchPoints", [] { plinth::ui::Multitouch::maxTouchPoints = 5; },
       [] { return plinth::ui::Multitouch::maxTouchPoints == 0; }},
      {"CV::width", [] { corvel::CV::width = 640; }, [] { return corvel::CV::width == 0; }},
      {"Atlas::smooth", [] { corvel::graphics::atlas::Atlas::smooth = true; },
       [] { return !corvel::graphics::atlas::Atlas::smooth; }},
      {"KP5::fillColor", [] { engine::KP5::fill(0x123456); },
       [] { return engine::KP5::fillColor == 0xFFFFFF; }},
      {"Main::scale", [] { Main::scale = 2.5; }, [] { return Main::scale == 1.0; }},
      {"ScoreHub::localHighscore", [] { managers::ScoreHub::localHighscore = 99; },
       [] { return managers::ScoreHub::localHighscore == 0; }},
  };
  return rows;
}

// Run in this order, alone, by a child run of this binary (see below): the
// first test leaves every row changed, the second finds every row back.
TEST(DISABLED_FreshStaticsPair, LeavesAStaticOfEveryLayerChanged) {
  for (const LeftBehind& row : leftBehind()) {
    row.change();
    EXPECT_FALSE(row.atStart()) << row.what;
  }
}

TEST(DISABLED_FreshStaticsPair, FindsThemAtTheirStartValues) {
  for (const LeftBehind& row : leftBehind()) EXPECT_TRUE(row.atStart()) << row.what;
}

TEST(FreshStatics, EveryRowStartsAtItsStartValue) {
  for (const LeftBehind& row : leftBehind()) EXPECT_TRUE(row.atStart()) << row.what;
}

TEST(FreshStatics, TheRegistrysResetPutsBackWhatATestChanged) {
  for (const LeftBehind& row : leftBehind()) row.change();
  rt::ClassRegistry::resetStatics();
  for (const LeftBehind& row : leftBehind()) EXPECT_TRUE(row.atStart()) << row.what;
}

TEST(FreshStatics, AStaticChangedInOneTestIsBackInTheNext) {
  // The child runs the pair in order in one process, whatever sharding,
  // shuffling or report this run was given.
  const std::string command =
      "env -u GTEST_SHARD_INDEX -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_STATUS_FILE -u GTEST_OUTPUT "
      "-u GTEST_SHUFFLE -u GTEST_FILTER -u GTEST_REPEAT '" +
      std::filesystem::read_symlink("/proc/self/exe").string() +
      "' --gtest_filter='DISABLED_FreshStaticsPair.*' --gtest_also_run_disabled_tests --gtest_shuffle=0 "
      "--gtest_repeat=1 2>&1";
  std::FILE* child = ::popen(command.c_str(), "r");
  ASSERT_NE(child, nullptr);
  std::string output;
  std::array<char, 4096> chunk{};
  while (size_t n = std::fread(chunk.data(), 1, chunk.size(), child)) output.append(chunk.data(), n);
  const int status = ::pclose(child);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 2 tests."), std::string::npos) << output;
}

}  // namespace
