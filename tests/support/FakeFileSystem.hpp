#pragma once
// Files in memory for the store, with the faults a real disk and a second
// process bring: errors on read and replace, a lock held by someone else, a
// file changed between two calls. The store's writer thread calls it, so
// everything goes through one lock; hooks run under it and work on `files`.
// A test orders itself with the writer through the gate, which holds the
// writer at a read until the test opens it, and through waitUntil, never by
// sleeping.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "plinth/platform/FileSystem.hpp"

namespace testing_support {

class FakeFileSystem : public plinth::platform::FileSystem {
 public:
  struct File {
    std::string bytes;
    unsigned mode = 0644;
    bool regular = true;  // false: a FIFO or a folder in its place
  };

  std::mutex mutex;
  std::map<std::filesystem::path, File> files;
  std::string readError;                       // set: every read fails with it, as the system's I/O errors do
  std::string replaceError;                    // set: every replace fails with it, the file untouched
  std::string folderSyncError;                 // set: replaces are made but the folder's sync fails
  bool lockedElsewhere = false;                // another process holds every folder's lock
  std::set<std::filesystem::path> fixedNames;  // files that cannot be moved aside
  std::function<void(FakeFileSystem&)> beforeRead;  // runs before each read
  std::function<void(FakeFileSystem&)> afterRead;   // runs after each read
  int gateAt = 0;       // the read of this number (`reads` counts them) waits while it stays
  bool atGate = false;  // a read waits at the gate
  // What was done.
  int reads = 0;
  int replaceAttempts = 0;
  int replaces = 0;
  int locksTaken = 0;
  int locksRefused = 0;  // tries while another process held the lock
  std::vector<std::thread::id> callers;

  // Thread-safe views for tests.
  std::string bytesOf(const std::filesystem::path& file) {
    std::lock_guard lock(mutex);
    auto it = files.find(file);
    return it == files.end() ? std::string() : it->second.bytes;
  }
  bool has(const std::filesystem::path& file) {
    std::lock_guard lock(mutex);
    return files.count(file) != 0;
  }
  void put(const std::filesystem::path& file, const std::string& bytes) {
    std::lock_guard lock(mutex);
    files[file] = File{bytes};
  }
  template <class Change>
  void with(Change change) {
    std::lock_guard lock(mutex);
    change(*this);
    changed.notify_all();
  }
  // Waits until the fake is in the state `reached` asks for; false when it
  // is not after a minute, far beyond what any writer needs, so that a
  // writer that never gets there fails the test instead of hanging it.
  template <class Reached>
  bool waitUntil(Reached reached) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(60), [&] { return reached(*this); });
  }
  // The names beside a file that start with its name, without it.
  std::vector<std::string> besides(const std::filesystem::path& file) {
    std::lock_guard lock(mutex);
    std::vector<std::string> names;
    for (const auto& [path, f] : files)
      if (path != file && path.string().rfind(file.string(), 0) == 0)
        names.push_back(path.filename().string());
    return names;
  }

  Contents read(const std::filesystem::path& file, size_t limit) override {
    std::unique_lock lock(mutex);
    called();
    if (int read = ++reads; read == gateAt) {
      atGate = true;
      changed.notify_all();
      changed.wait(lock, [&] { return gateAt != read; });
      atGate = false;
    }
    if (beforeRead) beforeRead(*this);
    Contents contents = contentsOf(file, limit);
    if (afterRead) afterRead(*this);
    return contents;
  }
  std::filesystem::path resolve(const std::filesystem::path& file) override {
    std::lock_guard lock(mutex);
    called();
    return file;
  }
  std::string makeFolders(const std::filesystem::path&) override {
    std::lock_guard lock(mutex);
    called();
    return "";
  }
  Replaced replace(const std::filesystem::path& file, const std::string& bytes,
                   std::optional<unsigned> mode) override {
    std::lock_guard lock(mutex);
    called();
    ++replaceAttempts;
    Replaced replaced;
    if (!replaceError.empty()) {
      replaced.why = replaceError;
      return replaced;
    }
    ++replaces;
    files[file] = File{bytes, mode.value_or(0644)};
    replaced.done = true;
    replaced.why = folderSyncError;
    return replaced;
  }
  bool moveAside(const std::filesystem::path& file, const std::filesystem::path& to,
                 std::string& why) override {
    std::lock_guard lock(mutex);
    called();
    if (fixedNames.count(file)) {
      why = "Read-only file system";
      return false;
    }
    if (files.count(to)) {
      why = "taken";
      return false;
    }
    files[to] = files[file];
    files.erase(file);
    return true;
  }
  std::shared_ptr<void> tryLock(const std::filesystem::path&) override {
    std::lock_guard lock(mutex);
    called();
    if (lockedElsewhere) {
      ++locksRefused;
      return nullptr;
    }
    ++locksTaken;
    return std::make_shared<int>(0);
  }

 private:
  Contents contentsOf(const std::filesystem::path& file, size_t limit) {
    Contents contents;
    if (!readError.empty()) {
      contents.kind = Contents::Kind::IO_ERROR;
      contents.why = readError;
      return contents;
    }
    auto it = files.find(file);
    if (it == files.end()) return contents;
    if (!it->second.regular) {
      contents.kind = Contents::Kind::NOT_A_FILE;
      contents.why = "not a regular file";
    } else if (it->second.bytes.size() > limit) {
      contents.kind = Contents::Kind::TOO_LARGE;
    } else {
      contents.kind = Contents::Kind::READ;
      contents.bytes = it->second.bytes;
      contents.mode = it->second.mode;
    }
    return contents;
  }
  // Every call: who made it, and a word to those waiting for a change.
  void called() {
    callers.push_back(std::this_thread::get_id());
    changed.notify_all();
  }

  std::condition_variable changed;
};

}  // namespace testing_support
