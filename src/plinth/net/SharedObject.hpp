#pragma once
// A named store of values kept between runs: one JSON file under the
// application's preference folder. `data` lives in memory; only flush()
// writes the file, through a temporary file renamed over the old one, so a
// failed write leaves the previous contents in place.
//
// The file is only ever replaced by something read from it or written here:
// a file that exists but cannot be read or parsed is first moved aside to a
// sibling named "<file>.unreadable-<date>-<time>", and one that cannot be
// moved aside, or is not a regular file, is never written over. A store that
// is a symbolic link is saved through to its target. Processes sharing a
// store hold an advisory lock on its folder while they read, merge and
// replace the file, and a flush writes only the fields this object changed
// since it last read or wrote the file, over what the file holds by then.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rt/Object.hpp"

namespace plinth::net {

class SharedObject : public rt::Object {
  RT_CLASS
 public:
  enum class FlushStatus { FLUSHED, FAILED };

  // Larger files are not read (they count as unreadable): far above any real
  // store, and a bound on what a stray file can cost at start.
  static constexpr uintmax_t kMaxFileBytes = 4u << 20;

  // The object stored under this name and local path, the same instance for
  // as long as the process runs; read from its file on first use (a missing,
  // unreadable or refused file gives an empty object, the last two with a
  // trace line). `secure` changes nothing here.
  static std::shared_ptr<SharedObject> getLocal(const std::string& name,
                                                const std::optional<std::string>& localPath = std::nullopt,
                                                bool secure = false);

  // The stored entries. Numbers, texts, booleans, none and records of those
  // can be stored.
  std::shared_ptr<rt::Record> data = std::make_shared<rt::Record>();

  // Empties `data`; the file is rewritten at the next flush.
  void clear();
  // Writes `data` to the file now: the fields changed, added or removed here
  // since the file was last read or written by this object, over the fields
  // the file holds now (alone on a store, the file ends up holding exactly
  // `data`). FAILED, with lastError() saying why, when a value cannot be
  // stored, the text would exceed kMaxFileBytes, the folder has less than
  // minDiskSpace bytes free, the file must not be written over, or it cannot
  // be written.
  FlushStatus flush(int32_t minDiskSpace = 0);
  const std::string& lastError() const { return lastError_; }

  const std::string& name() const { return name_; }
  // Where the object is stored; empty when there is no preference folder.
  const std::filesystem::path& file() const { return file_; }

  // The file a name and local path map to: every path component becomes one
  // folder or file name with unsafe characters escaped, so no name reaches
  // outside the preference folder. Empty when there is no preference folder.
  static std::filesystem::path fileFor(const std::string& name, const std::optional<std::string>& localPath);
  // The folder every store lives in (created when missing), from the
  // application's package; empty when the platform has none.
  static std::filesystem::path storageRoot();
  // Forgets every open object (their files stay): the next getLocal of a
  // name reads its file again, as in a new process. Tests only.
  static void forgetOpenObjects();

  // Use getLocal().
  SharedObject(std::string name, std::filesystem::path file);

 private:
  void read();
  // The store's path, and the file it links to when that is another.
  std::string describe(const std::filesystem::path& target) const;
  // Moves an unreadable file aside (traced); when that cannot be done,
  // refuses to write over it. True when it was moved.
  bool setAside(const std::filesystem::path& target, const std::string& why, bool lockBusy);
  // From now on, no flush writes over the file (traced).
  void refuse(const std::filesystem::path& target, const std::string& why);

  std::string name_;
  std::filesystem::path file_;
  std::string lastError_;
  // Each field's stored form (its JSON text) as this object last read it
  // from, or wrote it to, the file: what the next flush compares against.
  std::map<std::string, std::string> synced_;
  // Why the file must not be written over; empty when it may.
  std::string refusal_;
};

}  // namespace plinth::net
