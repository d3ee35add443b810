#pragma once
// A named store of values kept between runs: one JSON object in a file under
// the application's preference folder. `data`, in memory, is the truth for
// what this process holds. Nothing on the caller's thread waits for the disk
// or a lock, but the first read of a store: flush() hands a copy of `data` to
// the store's writer thread, which saves the latest copy of each store, in
// the order they were handed over. A save holds an advisory lock on the
// file's folder while it reads the file, combines it with the copy and
// replaces the file at once (a new file renamed over it), so a save cut short
// leaves the old content whole.
//
// A save writes every field `data` holds, a field with a rule (setFieldRule)
// as its rule decides, and keeps the file's fields that this object never
// read, wrote or removed (another process's). A file whose content cannot be
// read (not JSON, not an object, too large, nested too deep) is first moved
// aside to "<file>.unreadable-<date>-<time>", and contributes nothing. One
// that is not a regular file, or cannot be moved aside, is never written
// over; one the system fails to read now (an I/O error) is left alone and
// read again before the next save. A store that is a symbolic link is saved
// through to its target.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "rt/Object.hpp"

namespace plinth::net {

class SharedObject : public rt::Object {
  RT_CLASS
 public:
  enum class FlushStatus { FLUSHED, PENDING, FAILED };

  // Larger files are not read (they count as unreadable) and not written:
  // far above any real store, and a bound on what a stray file can cost.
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
  // Hands a copy of `data` to the writer: PENDING. FAILED at once, with
  // lastError() saying why, when there is no storage folder, a value cannot
  // be stored or the file would exceed kMaxFileBytes. The writer's failures
  // are traced; the latest copy is tried again at the next flush and at
  // finishSaves(). `minDiskSpace` is not looked at: a full disk fails the
  // save and leaves the old file.
  FlushStatus flush(int32_t minDiskSpace = 0);
  // Why the latest save of this object failed, the writer's included; empty
  // once one succeeds.
  std::string lastError() const;

  // Decides a field's saved value when the file holds it too: from the
  // file's value, the value this object last read or saved (none when it
  // never did) and its own. Runs on the writer's thread: it may use nothing
  // but its arguments.
  using FieldRule =
      std::function<rt::Value(const rt::Value& inFile, const rt::Value& lastSaved, const rt::Value& mine)>;
  void setFieldRule(const std::string& field, FieldRule rule);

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

  // Waits, up to `bound`, until every copy handed over is saved, trying the
  // failed ones once more first; then delivers the writer's trace lines.
  // True when all are saved; otherwise the files not saved go to `unsaved`.
  static bool finishSaves(std::chrono::milliseconds bound, std::vector<std::string>* unsaved = nullptr);
  // Traces, on the calling thread, what the writer has to say (failed saves);
  // never waits: while the writer holds its lock, the lines wait for the next
  // call.
  static void deliverReports();
  // Finishes the saves (briefly), drops those that could not be made, and
  // forgets every open object: the next getLocal of a name reads its file
  // again, as in a new process. Tests only.
  static void forgetOpenObjects();

  struct State;
  // Use getLocal().
  SharedObject(std::string name, std::filesystem::path file);

 private:
  void read();

  std::string name_;
  std::filesystem::path file_;
  // What this object shares with the writer, behind the writer's lock.
  std::shared_ptr<State> state_;
};

}  // namespace plinth::net
