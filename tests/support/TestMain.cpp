// Test entry: every test runs headless, keeps its store in a temporary folder,
// and starts and ends with every static as a new process has it.
#include <gtest/gtest.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "rt/Object.hpp"
#include "support/ClassList.hpp"

namespace {

// Around every test, fixture included: the class registry puts every static of
// the layers this binary links back to its start value, through each class's
// own static initialiser; and the test starts on an empty store folder, as the
// binary does.
class FreshProcess : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshProcess(std::filesystem::path data) : data_(std::move(data)) {}

 private:
  void OnTestStart(const ::testing::TestInfo&) override {
    rt::ClassRegistry::resetStatics();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
    std::filesystem::create_directories(data_, ignored);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { rt::ClassRegistry::resetStatics(); }

  std::filesystem::path data_;
};

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Tests build and drop the same large pictures over and over (a scene's
  // background, its 45 platforms). Left to its defaults the allocator maps
  // each one afresh and hands it back on release, and the system zeroes every
  // new page again: most of a game test's set-up. Kept in the heap, the
  // memory is reused.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  auto data = std::filesystem::temp_directory_path() / ("brimvex-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  rt::ClassRegistry::setClassList(testing_support::registerClassList);
  rt::ClassRegistry::resetStatics();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess(data));
  int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return result;
}
