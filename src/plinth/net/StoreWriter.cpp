/*
 * Saves stores on one background thread, one copy at a time. submit() puts a store's newest copy
 * in its State and queues it. run() takes a queued State and moves its copy into a Job together
 * with the store's known texts, rules and file system. It then saves with the mutex released and
 * records the outcome under the mutex again. State fields, the queue, busy_ and the reports are
 * only touched while the mutex is held. finish() and drop() wait on the idle signal that run()
 * gives after each save.
 */
#include "plinth/net/StoreWriter.hpp"

#include <pthread.h>

#include <algorithm>
#include <ctime>
#include <thread>
#include <unordered_set>

namespace plinth::net::store {

namespace fs = std::filesystem;
using platform::FileSystem;
using storetext::Fields;

namespace {

// How often a save waiting for another process's lock tries again.
constexpr std::chrono::milliseconds kLockRetry(20);
// Goes between the store's path and a local yyyymmdd-hhmmss stamp in the name a refused file is
// moved to.
constexpr const char* kAsideInfix = ".unreadable-";

}  // namespace

// Names the store's own path, adding the real file when resolve() followed a symbolic link.
std::string describe(const State& s, const fs::path& target) {
  if (target == s.file) return s.file.string();
  return s.file.string() + " (a link to " + target.string() + ")";
}

// Each field is re-rendered by fieldText, so the texts match what this program writes. fields is
// cleared only once the content is known to be an object.
std::shared_ptr<rt::Record> parseStore(const std::string& bytes, Fields& fields, std::string& why) {
  auto value = storetext::parse(bytes, why);
  if (!value) return nullptr;
  auto record = std::dynamic_pointer_cast<rt::Record>(value->object());
  if (!record) {
    why = "not a JSON object";
    return nullptr;
  }
  fields.clear();
  for (const auto& [name, field] : record->fields) {
    std::string text;
    if (!storetext::fieldText(field, text, why)) return nullptr;
    fields.emplace_back(name, std::move(text));
  }
  // What is read must fit when written back, tab-indented as it is saved.
  if (storetext::fileText(fields).size() > SharedObject::kMaxFileBytes) {
    why = "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes once saved";
    return nullptr;
  }
  return record;
}

// Tries base, then base-1 up to base-99, moving on only while moveAside reports "taken". For
// example, with the first two names taken, the third try uses "-2". Any other failure stops at
// once. If localtime_r fails, the stamp stays empty.
bool keepAside(FileSystem& files, const State& s, const fs::path& target, const std::string& problem,
               std::string& message) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = target.string() + kAsideInfix + stamp;
  std::string why = "no free name beside it";
  for (int n = 0; n < 100; ++n) {
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    if (files.moveAside(target, aside, why)) {
      message =
          "Store file " + describe(s, target) + " cannot be read (" + problem + "); kept aside as " + aside;
      return true;
    }
    if (why != "taken") break;
  }
  message = "Store file " + describe(s, target) + " cannot be read (" + problem +
            "); cannot move it aside: " + why + "; it is left as it is and nothing is saved over it";
  return false;
}

namespace {

// A field's value as its rule decides from its texts; its own text when the
// rule gives what cannot be stored.
std::string ruled(const SharedObject::FieldRule& rule, const std::string& inFile, const std::string* known,
                  const std::string& mine) {
  // No text, or a text that does not parse, gives the rule a none value.
  auto value = [](const std::string* text) {
    std::string ignored;
    return text ? storetext::parse(*text, ignored).value_or(rt::Value()) : rt::Value();
  };
  std::string text, ignored;
  if (!storetext::fieldText(rule(value(&inFile), value(known), value(&mine)), text, ignored)) return mine;
  return text;
}

// A snapshot taken under the writer's mutex, so save() can run without holding it.
struct Job {
  Fields mine;
  std::shared_ptr<const std::unordered_map<std::string, std::string>> known;
  std::map<std::string, SharedObject::FieldRule> rules;
  std::shared_ptr<FileSystem> files;
};

// Every field of this object's copy, as its rule decides where the file has
// it too, then the file's fields this object never knew of.
Fields combine(const Job& job, const Fields& inFile) {
  std::unordered_map<std::string, const std::string*> file;
  for (const auto& [name, text] : inFile) file[name] = &text;
  Fields out;
  std::unordered_set<std::string> mine;
  for (const auto& [name, text] : job.mine) {
    mine.insert(name);
    auto there = file.find(name);
    auto rule = job.rules.find(name);
    // A field the file lacks, or one with no rule, is written as this object holds it.
    if (there == file.end() || rule == job.rules.end()) {
      out.emplace_back(name, text);
    } else {
      auto known = job.known->find(name);
      out.emplace_back(name, ruled(rule->second, *there->second,
                                   known == job.known->end() ? nullptr : &known->second, text));
    }
  }
  // A file field this object neither holds nor last read or saved was written by someone else and
  // is kept. A field in known but missing from mine was removed here, so it is dropped.
  for (const auto& [name, text] : inFile)
    if (!mine.count(name) && !job.known->count(name)) out.emplace_back(name, text);
  return out;
}

// BUSY: another process holds the folder's lock.
enum class Outcome { SAVED, BUSY, FAILED };

// One save: under the folder's lock, the file as it is now combined with the
// copy, written over it at once. `report`: a line to trace, if any.
Outcome save(const State& s, const Job& job, std::string& why, std::string& report) {
  FileSystem& files = *job.files;
  // An empty string from makeFolders means success.
  if (why = files.makeFolders(s.file.parent_path()); !why.empty()) return Outcome::FAILED;
  fs::path target = files.resolve(s.file);
  if (target.empty()) {
    why = "too many levels of symbolic links";
    return Outcome::FAILED;
  }
  // The lock is on the resolved target's folder, so processes that reach the file through
  // different links still contend for the same lock. It does not wait.
  auto lock = files.tryLock(target.parent_path());
  if (!lock) return Outcome::BUSY;
  FileSystem::Contents contents = files.read(target, SharedObject::kMaxFileBytes);
  Fields inFile;
  std::optional<unsigned> mode;
  // This is the message for TOO_LARGE. For READ, parseStore overwrites it with its own reason.
  std::string problem = "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes";
  switch (contents.kind) {
    case FileSystem::Contents::Kind::MISSING:
      break;
    case FileSystem::Contents::Kind::IO_ERROR:
      why = describe(s, target) + " cannot be read now (" + contents.why + "); it is left as it is";
      return Outcome::FAILED;
    case FileSystem::Contents::Kind::NOT_A_FILE:
      why = describe(s, target) + " is not a regular file (" + contents.why + "); nothing is saved over it";
      return Outcome::FAILED;
    case FileSystem::Contents::Kind::READ:
      // The mode is kept only from a file that parsed. A new file, or one that replaces a refused
      // file, gets no mode.
      if (parseStore(contents.bytes, inFile, problem)) {
        mode = contents.mode;
        break;
      }
      [[fallthrough]];
    case FileSystem::Contents::Kind::TOO_LARGE:
      inFile.clear();
      // When the file cannot be moved aside, the message becomes the failure reason, so it is
      // traced once, through run().
      if (!keepAside(files, s, target, problem, report)) {
        why = report;
        report.clear();
        return Outcome::FAILED;
      }
      break;
  }
  std::string text = storetext::fileText(combine(job, inFile));
  // Combining with the file's fields can push past the limit even when the copy alone fit.
  if (text.size() > SharedObject::kMaxFileBytes) {
    why = "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes";
    return Outcome::FAILED;
  }
  FileSystem::Replaced replaced = files.replace(target, text, mode);
  if (!replaced.done) {
    why = replaced.why;
    return Outcome::FAILED;
  }
  // The file was replaced, but the replace still returned a message about whether the file is on
  // disk for good.
  if (!replaced.why.empty())
    report = "Store file " + describe(s, target) +
             " saved; whether it survives a power cut is unknown: " + replaced.why;
  return Outcome::SAVED;
}

}  // namespace

Writer& Writer::get() {
  static std::once_flag once;
  // A forked child has no writer thread: it starts a writer of its own.
  std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, [] { instance() = nullptr; }); });
  if (!instance()) instance() = new Writer;
  return *instance();
}

Writer*& Writer::instance() {
  static Writer* writer = nullptr;
  return writer;
}

// Replaces any copy not yet saved, so only the newest copy is ever written. It also clears failed,
// because this copy gets its own try.
void Writer::submit(const std::shared_ptr<State>& s, Fields fields, std::shared_ptr<FileSystem> files) {
  std::lock_guard lock(mutex);
  s->latest = std::move(fields);
  s->files = std::move(files);
  s->failed = false;
  enqueue(s);
}

// Failed copies are queued again only when retryFailed is set. The result is true when none of the
// given states still holds a copy.
bool Writer::finish(const std::vector<std::shared_ptr<State>>& states, std::chrono::milliseconds bound,
                    bool retryFailed) {
  std::unique_lock lock(mutex);
  for (const auto& s : states)
    if (s->failed && retryFailed) {
      s->failed = false;
      enqueue(s);
    }
  idle_.wait_for(lock, bound, [&] { return queue_.empty() && !busy_; });
  return std::none_of(states.begin(), states.end(), [](const auto& s) { return s->latest.has_value(); });
}

// Waits for the save in progress to end, then throws away every queued copy.
void Writer::drop() {
  std::unique_lock lock(mutex);
  idle_.wait(lock, [&] { return !busy_; });
  for (const auto& s : queue_) s->latest.reset();
  queue_.clear();
}

// The flag is checked before locking, so an empty report list takes no lock. Without wait, a held
// mutex returns nothing rather than blocking.
std::vector<std::string> Writer::takeReports(bool wait) {
  if (!reportsWaiting_) return {};
  std::unique_lock lock(mutex, std::defer_lock);
  if (wait)
    lock.lock();
  else if (!lock.try_lock())
    return {};
  reportsWaiting_ = false;
  return std::exchange(reports_, {});
}

// The caller holds the mutex. A state is queued at most once. The thread is started on first use
// and detached.
void Writer::enqueue(const std::shared_ptr<State>& s) {
  if (std::find(queue_.begin(), queue_.end(), s) == queue_.end()) queue_.push_back(s);
  if (!started_) {
    std::thread([this] { run(); }).detach();
    started_ = true;
  }
  wake_.notify_one();
}

void Writer::run() {
  std::unique_lock lock(mutex);
  for (;;) {
    wake_.wait(lock, [&] { return !queue_.empty(); });
    std::shared_ptr<State> s = queue_.front();
    queue_.pop_front();
    // The copy is moved out and latest is reset, so a submit during the save counts as a newer
    // copy.
    Job job{std::move(*s->latest), s->known, s->rules, s->files};
    s->latest.reset();
    busy_ = s;
    lock.unlock();
    std::string why, report;
    Outcome outcome = Outcome::FAILED;
    // Nothing may escape the writer's thread: that would end the program.
    try {
      outcome = save(*s, job, why, report);
    } catch (const std::exception& e) {
      why = e.what();
    }
    // Built after the save and before the mutex is taken again, from the texts that were written.
    std::shared_ptr<std::unordered_map<std::string, std::string>> saved;
    if (outcome == Outcome::SAVED) {
      saved = std::make_shared<std::unordered_map<std::string, std::string>>();
      for (auto& [name, text] : job.mine) (*saved)[name] = std::move(text);
    }
    lock.lock();
    busy_ = nullptr;
    if (!report.empty()) reports_.push_back(report);
    if (outcome == Outcome::SAVED) {
      // The next save compares against the texts just written.
      s->known = std::move(saved);
      s->lastError.clear();
    } else if (!s->latest) {
      // Nothing newer came meanwhile: this copy is the one to save.
      s->latest = std::move(job.mine);
      s->failed = outcome == Outcome::FAILED;
      // A BUSY copy goes to the back of the queue, so other stores are saved first.
      if (outcome == Outcome::BUSY) queue_.push_back(s);
    }
    if (outcome == Outcome::FAILED) {
      s->lastError = "cannot save '" + s->name + "': " + why;
      reports_.push_back("Store " + s->file.string() + " not saved: " + why +
                         "; it is tried again at the next save");
    }
    reportsWaiting_ = !reports_.empty();
    idle_.notify_all();
    // Another process holds the lock: try again a little later.
    if (outcome == Outcome::BUSY) wake_.wait_for(lock, kLockRetry);
  }
}

}  // namespace plinth::net::store
