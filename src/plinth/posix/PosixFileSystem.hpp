#pragma once
// The store's file operations on a POSIX system: reads that refuse what is
// not a regular file, replaces through a synced temporary file, flock on the
// folder.
#include <sys/types.h>

#include "plinth/platform/FileSystem.hpp"

namespace plinth::posix {

class PosixFileSystem : public platform::FileSystem {
 public:
  // The system calls the file operations' guarantees rest on, through a table
  // that a test can fill to fail them or to see their order.
  struct Calls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* bytes, size_t size);
    int (*fsync)(int fd);
    int (*rename)(const char* from, const char* to);
  };
  static const Calls kSystem;

  explicit PosixFileSystem(const Calls& calls = kSystem) : calls_(calls) {}

  Contents read(const std::filesystem::path& file, size_t limit) override;
  std::filesystem::path resolve(const std::filesystem::path& file) override;
  std::string makeFolders(const std::filesystem::path& folder) override;
  Replaced replace(const std::filesystem::path& file, const std::string& bytes,
                   std::optional<unsigned> mode) override;
  bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to,
                 std::string& why) override;
  std::shared_ptr<void> tryLock(const std::filesystem::path& folder) override;

 private:
  Calls calls_;
};

}  // namespace plinth::posix
