#pragma once
// The store's file operations on a POSIX system: reads that refuse what is
// not a regular file, replaces through a synced temporary file, flock on the
// folder.
#include "plinth/platform/FileSystem.hpp"

namespace plinth::posix {

class PosixFileSystem : public platform::FileSystem {
 public:
  Contents read(const std::filesystem::path& file, size_t limit) override;
  std::filesystem::path resolve(const std::filesystem::path& file) override;
  std::string makeFolders(const std::filesystem::path& folder) override;
  Replaced replace(const std::filesystem::path& file, const std::string& bytes,
                   std::optional<unsigned> mode) override;
  bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to,
                 std::string& why) override;
  std::shared_ptr<void> tryLock(const std::filesystem::path& folder) override;
};

}  // namespace plinth::posix
