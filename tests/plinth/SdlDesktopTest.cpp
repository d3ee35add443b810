// The desktop backend's folders and figures, against SDL's own where SDL is
// right, with the user's folders pointed into the test's data folder.
#include <SDL.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "plinth/sdl/SdlDesktop.hpp"
#include "support/ScopedEnv.hpp"

namespace fs = std::filesystem;
using plinth::sdl::SdlDesktop;

namespace {

using testing_support::ScopedEnv;

// Each test gets a fresh root under the run's XDG_DATA_HOME with an empty home folder. TearDown
// restores the working folder, because a test moves it, and then deletes root.
class SdlDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* data = std::getenv("XDG_DATA_HOME");  // the test run's own folder
    // Must be absolute: a relative root would move with the working folder that the tests change.
    ASSERT_TRUE(data && data[0] == '/');
    root = fs::path(data) / "desktop";
    fs::remove_all(root);
    fs::create_directories(root / "home");
  }
  void TearDown() override {
    fs::current_path(workingFolder);
    fs::remove_all(root);
  }

  fs::path root;
  // Captured when the fixture is built, before any test changes the working folder.
  const fs::path workingFolder = fs::current_path();
};

// SDL_GetPrefPath returns a string the caller frees with SDL_free, or null; null becomes "".
std::string sdlPrefPath(const char* org, const char* app) {
  char* path = SDL_GetPrefPath(org, app);
  std::string result = path ? path : "";
  SDL_free(path);
  return result;
}

TEST_F(SdlDesktopTest, AnEmptyOrRelativeDataHomeIsIgnoredForTheOneUnderHome) {
  const std::string home = (root / "home").string();
  const std::string shared = home + "/.local/share/";
  const std::string xdg = (root / "xdg").string();
  struct Case {
    const char* name;
    std::optional<std::string> dataHome;
    std::string org;
    std::string expected;
    bool sameAsSdl;  // SDL takes the variable as it is: right only for these
  };
  const std::vector<Case> cases = {
      {"unset", std::nullopt, "Orlen K.", shared + "Orlen K./brim%3Avex/", true},
      {"empty", "", "Orlen K.", shared + "Orlen K./brim%3Avex/", false},
      {"relative", "rel/data", "Orlen K.", shared + "Orlen K./brim%3Avex/", false},
      {"absolute", xdg, "Orlen K.", xdg + "/Orlen K./brim%3Avex/", true},
      {"absolute with a slash", xdg + "/", "Orlen K.", xdg + "/Orlen K./brim%3Avex/", true},
      {"absolute, no org", xdg, "", xdg + "/brim%3Avex/", true},
  };
  fs::current_path(root);  // where a relative folder would land (back at the end of the test)
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each ScopedEnv sets a variable for one iteration, and std::nullopt unsets it.
    ScopedEnv withHome("HOME", home);
    ScopedEnv withData("XDG_DATA_HOME", c.dataHome);
    SdlDesktop desktop;
    fs::path folder = desktop.preferenceFolder(c.org, "brim%3Avex");
    EXPECT_EQ(folder.string(), c.expected);
    EXPECT_FALSE(fs::exists(folder));  // the store's writer makes it
    if (c.sameAsSdl) {
      EXPECT_EQ(sdlPrefPath(c.org.c_str(), "brim%3Avex"), c.expected);
      fs::remove_all(c.expected);  // which SDL makes
    }
  }
  // No case ever used the relative "rel/data", so nothing was created under the working folder.
  EXPECT_FALSE(fs::exists(root / "rel"));
}

// When HOME is unset, empty or relative, the data home falls back to the password entry's home
// directory. XDG_DATA_HOME is unset throughout.
TEST_F(SdlDesktopTest, WithoutAUsableHomeTheDataHomeIsUnderThePasswordEntrysHome) {
  passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  const std::string expected = std::string(entry->pw_dir) + "/.local/share";
  ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
  for (const std::optional<std::string>& home : {std::optional<std::string>(), std::optional<std::string>(""),
                                                 std::optional<std::string>("relative/home")}) {
    SCOPED_TRACE(home.value_or("(unset)"));
    ScopedEnv withHome("HOME", home);
    EXPECT_EQ(SdlDesktop::dataHome(), expected);  // nothing is created by asking
  }
  ScopedEnv withHome("HOME", (root / "home/").string());
  // The trailing slash on HOME is not doubled when .local/share is added.
  EXPECT_EQ(SdlDesktop::dataHome(), (root / "home/.local/share").string());
}

// The resident set is counted in whole pages, so the figure is a positive multiple of the page
// size.
TEST_F(SdlDesktopTest, MemoryInUseIsTheResidentSet) {
  SdlDesktop desktop;
  double bytes = desktop.memoryInUse();
  EXPECT_GT(bytes, 0);
  EXPECT_EQ(std::fmod(bytes, static_cast<double>(sysconf(_SC_PAGESIZE))), 0);
}

}  // namespace
