#pragma once
// A named store of values kept between runs: one JSON object in a file under
// the application's preference folder. `data`, in memory, is the truth for
// what this process holds. Nothing on the caller's thread touches a file or
// waits for a lock, but the first read of a store: flush() hands a copy of
// `data` to the store's writer thread. A save holds an advisory lock on the
// file's folder while it reads the file, combines it with the copy and
// replaces the file at once (a new file renamed over it), so a save cut
// short leaves the old content whole.
//
// Several processes may share a store: a save writes the fields this object
// changed since it last read or saved the file, as their merges decide; the
// others follow the file, and fields other programs wrote stay as they stand
// in it. Content the store cannot hold (not JSON, not an object, too large,
// nested too deep) is moved aside by the next save to
// "<file>.unreadable-<date>-<time>". What is not a regular file, or cannot be
// moved aside, is never written over; a file the system fails to read now
// (an I/O error) is left alone and read again before the next save. A store
// that is a symbolic link is saved through to its target. Every failure is
// traced.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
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
  // Hands a copy of `data` to the writer: PENDING; where no thread can be
  // started, it is saved on the caller's thread. FAILED at once when there
  // is no storage folder, a value cannot be stored or the file would exceed
  // kMaxFileBytes. A copy that fails is tried again with the next flush, or
  // once more by finishSaves(). `minDiskSpace` is not looked at: a full disk
  // fails the save and leaves the old file.
  FlushStatus flush(int32_t minDiskSpace = 0);

  // How a field this object changed is saved when the file holds it too.
  // MINE: this object's value. HIGHER: a value it raised is the higher of
  // the file's and its own. ADDED: what it added to the value it last read or
  // saved is added to the file's. A value it did not raise (a reset) is kept
  // as it is under every merge. Values are taken as numbers: a number, or the
  // number a text starts with.
  enum class Merge { MINE, HIGHER, ADDED };
  void setFieldMerge(const std::string& field, Merge merge);
  // Counts a field as changed by this object at its next save even when it
  // holds the value last read or saved: a value written again, a reset to
  // what this object already holds.
  void markChanged(const std::string& field);

  const std::string& name() const { return name_; }
  // Where the object is stored; empty when there is no preference folder.
  const std::filesystem::path& file() const { return file_; }

  // The file a name and local path map to: every path component becomes one
  // folder or file name with unsafe characters escaped, so no name reaches
  // outside the preference folder. Empty when there is no preference folder.
  static std::filesystem::path fileFor(const std::string& name, const std::optional<std::string>& localPath);
  // The folder every store lives in, from the application's package, asked
  // of the platform once; empty when it has none. Saves make it.
  static std::filesystem::path storageRoot();

  // Tries the copies that failed once more, then waits, up to `bound`, until
  // every copy handed over is saved (one being saved is not), and traces
  // what the writer has to say. True when all are saved; otherwise the files
  // not saved go to `unsaved`.
  static bool finishSaves(std::chrono::milliseconds bound, std::vector<std::string>* unsaved = nullptr);
  // Traces, on the calling thread, what the writer has to say.
  static void deliverReports();
  // Finishes the saves (for a minute at most, so that a slow disk's saves
  // land before whatever comes next) and forgets every open object and the
  // storage folder: the next getLocal of a name reads its file again, as in
  // a new process.
  static void forgetOpenObjects();

  struct State;
  // Use getLocal().
  SharedObject(std::string name, std::filesystem::path file);

 private:
  void read();

  std::string name_;
  std::filesystem::path file_;
  std::map<std::string, uint64_t> marks_;  // by field: how often markChanged was called
  std::map<std::string, Merge> merges_;
  // What this object shares with its saves, behind the writer's lock.
  std::shared_ptr<State> state_;
};

}  // namespace plinth::net
