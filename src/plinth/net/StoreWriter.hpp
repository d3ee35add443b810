#pragma once
// The store's writer: one thread that makes every store's saves, so that no
// caller waits for the disk or for another process's lock; and what the
// first read of a store shares with it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "plinth/net/SharedObject.hpp"
#include "plinth/net/StoreText.hpp"
#include "plinth/platform/FileSystem.hpp"

namespace plinth::net {

// What an object and the writer share; the fields below `file` only behind
// the writer's lock.
struct SharedObject::State {
  std::string name;
  std::filesystem::path file;
  std::optional<storetext::Fields> latest;  // handed over, not saved yet
  bool failed = false;                      // `latest` failed; tried at the next flush
  // The fields as this object last read or saved them; replaced whole, never
  // changed, so a save takes it without copying under the lock.
  std::shared_ptr<const std::unordered_map<std::string, std::string>> known =
      std::make_shared<std::unordered_map<std::string, std::string>>();
  std::map<std::string, SharedObject::FieldRule> rules;  // by field
  std::shared_ptr<platform::FileSystem> files;           // the one `latest` is saved through
  std::string lastError;
};

namespace store {

using State = SharedObject::State;

// The store's path, and the file it links to when that is another.
std::string describe(const State& s, const std::filesystem::path& target);
// A store's text as a record and as the fields a save writes back; none,
// with `why`, for content the store cannot hold.
std::shared_ptr<rt::Record> parseStore(const std::string& bytes, storetext::Fields& fields, std::string& why);
// Moves an unreadable store file to a new sibling name that says so, never
// over an existing file; `message` says what became of it either way.
bool keepAside(platform::FileSystem& files, const State& s, const std::filesystem::path& target,
               const std::string& problem, std::string& message);

// Saves the latest copy of each store handed to it, in the order they came,
// each under its folder's lock. Never destroyed: saves may still be under way
// while statics are torn down at exit. A forked child gets a writer of its
// own, as it has no writer thread.
class Writer {
 public:
  static Writer& get();

  // Guards every State's shared fields.
  std::mutex mutex;

  void submit(const std::shared_ptr<State>& s, storetext::Fields fields,
              std::shared_ptr<platform::FileSystem> files);
  // Tries the failed ones again (unless told not to), then waits until
  // nothing is left to save or `bound` has passed. True when all of
  // `states` are saved.
  bool finish(const std::vector<std::shared_ptr<State>>& states, std::chrono::milliseconds bound,
              bool retryFailed = true);
  // Drops what is left to save, once the save under way is made.
  void drop();
  // The lines to trace, on the caller's thread. Unless told to wait, takes
  // none while the writer holds its lock: the frame's path never waits.
  std::vector<std::string> takeReports(bool wait);

 private:
  static Writer*& instance();
  void enqueue(const std::shared_ptr<State>& s);
  void run();

  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<State>> queue_;
  std::shared_ptr<State> busy_;
  std::vector<std::string> reports_;
  std::atomic<bool> reportsWaiting_ = false;
  bool started_ = false;
};

}  // namespace store
}  // namespace plinth::net
