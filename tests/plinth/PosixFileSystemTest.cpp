// The POSIX backend's own guarantees, with its system calls watched and made
// to fail through the table it calls them through: a read that fails part
// way is an I/O error, a call a signal interrupts is made again, and a
// replace syncs the new file before renaming it over the old one, and the
// folder after.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "plinth/posix/PosixFileSystem.hpp"

namespace {

using plinth::posix::PosixFileSystem;
namespace fs = std::filesystem;

// What the watched calls did, and what they are told to do.
struct Script {
  std::vector<std::string> calls;  // "open", "read", "write", "fsync file", "fsync folder", "rename"
  std::string interrupt;           // the first call of this name fails with EINTR
  bool interrupted = false;
  int readsBeforeError = -1;  // reads that pass before every further one fails with EIO
  size_t readChunk = 5;       // the most a read gives at once
};
Script script;

// Records a call; false, with errno set, when it is to fail.
bool made(const std::string& name) {
  script.calls.push_back(name);
  if (name == script.interrupt && !script.interrupted) {
    script.interrupted = true;
    errno = EINTR;
    return false;
  }
  if (name == "read" && script.readsBeforeError >= 0 && script.readsBeforeError-- == 0) {
    script.readsBeforeError = 0;
    errno = EIO;
    return false;
  }
  return true;
}

std::string fsyncOf(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? "fsync folder" : "fsync file";
}

const PosixFileSystem::Calls kWatched = {
    [](const char* path, int flags, mode_t mode) { return made("open") ? ::open(path, flags, mode) : -1; },
    [](int fd, void* buffer, size_t size) {
      return made("read") ? ::read(fd, buffer, std::min(size, script.readChunk)) : ssize_t(-1);
    },
    [](int fd, const void* bytes, size_t size) {
      return made("write") ? ::write(fd, bytes, size) : ssize_t(-1);
    },
    [](int fd) { return made(fsyncOf(fd)) ? ::fsync(fd) : -1; },
    [](const char* from, const char* to) { return made("rename") ? std::rename(from, to) : -1; },
};

class PosixFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    script = Script();
    folder = fs::path(std::getenv("XDG_DATA_HOME")) / "posix";
    file = folder / "store.json";
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(file, std::ios::binary) << kOld;
  }
  std::string bytesOf() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  static constexpr const char* kOld = "{\"best\": \"5000\"}";
  fs::path folder;
  fs::path file;
  PosixFileSystem files{kWatched};
};

TEST_F(PosixFileSystemTest, AReadThatFailsPartWayIsAnIOError) {
  script.readsBeforeError = 1;
  auto contents = files.read(file, 1024);
  EXPECT_EQ(contents.kind, PosixFileSystem::Contents::Kind::IO_ERROR);
  EXPECT_EQ(contents.why, "Input/output error");
  EXPECT_TRUE(contents.bytes.empty());
  EXPECT_EQ(bytesOf(), kOld);

  script.readsBeforeError = -1;
  contents = files.read(file, 1024);
  EXPECT_EQ(contents.kind, PosixFileSystem::Contents::Kind::READ);
  EXPECT_EQ(contents.bytes, kOld);  // in pieces of five bytes
}

TEST_F(PosixFileSystemTest, ACallASignalInterruptsIsMadeAgain) {
  for (const char* call : {"open", "read", "write", "fsync file", "rename", "fsync folder"}) {
    SCOPED_TRACE(call);
    script = Script();
    script.interrupt = call;
    auto replaced = files.replace(file, "{\"best\": \"6000\"}", std::nullopt);
    EXPECT_TRUE(replaced.done) << replaced.why;
    EXPECT_EQ(replaced.why, "");
    auto contents = files.read(file, 1024);
    EXPECT_EQ(contents.kind, PosixFileSystem::Contents::Kind::READ) << contents.why;
    EXPECT_EQ(contents.bytes, "{\"best\": \"6000\"}");
    EXPECT_TRUE(script.interrupted);
  }
}

TEST_F(PosixFileSystemTest, AReplaceSyncsTheNewFileBeforeTheRenameAndTheFolderAfter) {
  ASSERT_TRUE(files.replace(file, "{}", std::nullopt).done);
  std::vector<std::string> steps;
  for (const auto& call : script.calls)
    if (call != "open") steps.push_back(call);
  EXPECT_EQ(steps, (std::vector<std::string>{"write", "fsync file", "rename", "fsync folder"}));
  EXPECT_EQ(bytesOf(), "{}");
}

}  // namespace
