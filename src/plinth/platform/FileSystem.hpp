#pragma once
// What the store asks of the system's files: read one without blocking,
// replace one at once, move one aside, and a lock that processes sharing a
// folder take around a read-modify-write. Every call may block on the disk,
// so the store makes them off the frame's thread, but for its first read.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace plinth::platform {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  struct Contents {
    enum class Kind {
      MISSING,     // no file there
      READ,        // `bytes` holds the whole file
      TOO_LARGE,   // more than the limit asked for
      NOT_A_FILE,  // a folder, a FIFO, a device...: refused before a byte is read
      IO_ERROR,    // the system could not read it now (`why`); it may later
    };
    Kind kind = Kind::MISSING;
    std::string bytes;
    unsigned mode = 0;  // READ: the file's permission bits
    std::string why;
  };
  // Reads a file, links followed, never blocking on what is not a regular file
  // and reading no more than `limit` bytes.
  virtual Contents read(const std::filesystem::path& file, size_t limit) = 0;

  // The file a path stands for once symbolic links are followed (the last
  // one may not exist yet), so that a replace keeps the links; empty for a
  // loop of links.
  virtual std::filesystem::path resolve(const std::filesystem::path& file) = 0;

  // Creates a folder and its missing parents, each for the user alone; empty,
  // or why it could not.
  virtual std::string makeFolders(const std::filesystem::path& folder) = 0;

  struct Replaced {
    bool done = false;  // the file now holds the new bytes
    std::string why;    // !done: why not; done: why its durability is unknown, or empty
  };
  // Replaces a file's content whole: a new file beside it, written and synced,
  // renamed over it, then the folder synced; partial files that interrupted
  // replaces of this file left behind are removed. `mode`: the permission
  // bits to give it (none: what a new file gets). Call it with the folder's
  // lock held.
  virtual Replaced replace(const std::filesystem::path& file, const std::string& bytes,
                           std::optional<unsigned> mode) = 0;

  // Renames a file to a name no file has; false with `why` ("taken" when that
  // name exists) when it cannot.
  virtual bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to,
                         std::string& why) = 0;

  // An advisory lock on a folder, shared by every process, held as long as
  // the handle lives; null when another holder has it now. Never waits. Where
  // the system has no such locks, a handle that guards nothing.
  virtual std::shared_ptr<void> tryLock(const std::filesystem::path& folder) = 0;
};

}  // namespace plinth::platform
