#include "plinth/net/SharedObject.hpp"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "plinth/Lib.hpp"
#include "plinth/net/StoreText.hpp"
#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/FileSystem.hpp"
#include "plinth/platform/Platform.hpp"
#include "rt/Trace.hpp"

namespace plinth::net {

namespace fs = std::filesystem;
using platform::FileSystem;
using storetext::Fields;

// What an object and the writer share; the fields below `file` only behind
// the writer's lock.
struct SharedObject::State {
  std::string name;
  fs::path file;
  std::optional<Fields> latest;                          // handed over, not saved yet
  bool failed = false;                                   // `latest` failed; tried at the next flush
  std::unordered_map<std::string, std::string> known;    // fields as this object last read or saved them
  std::map<std::string, SharedObject::FieldRule> rules;  // by field
  std::shared_ptr<FileSystem> files;                     // the one `latest` is saved through
  std::string lastError;
};

namespace {

using State = SharedObject::State;
constexpr const char* kAsideInfix = ".unreadable-";
// How often a save waiting for another process's lock tries again.
constexpr std::chrono::milliseconds kLockRetry(20);

std::map<std::string, std::shared_ptr<SharedObject>>& openObjects() {
  static std::map<std::string, std::shared_ptr<SharedObject>> objects;
  return objects;
}

std::string describe(const State& s, const fs::path& target) {
  if (target == s.file) return s.file.string();
  return s.file.string() + " (a link to " + target.string() + ")";
}

// A store's text as a record and as the fields a save writes back; none,
// with `why`, for content the store cannot hold.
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

// Moves an unreadable store file to a new sibling name that says so, never
// over an existing file. The message to trace, whether it moved or not.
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

// A field's value as its rule decides from its texts; its own text when the
// rule gives what cannot be stored.
std::string ruled(const SharedObject::FieldRule& rule, const std::string& inFile, const std::string* known,
                  const std::string& mine) {
  auto value = [](const std::string* text) {
    std::string ignored;
    return text ? storetext::parse(*text, ignored).value_or(rt::Value()) : rt::Value();
  };
  std::string text, ignored;
  if (!storetext::fieldText(rule(value(&inFile), value(known), value(&mine)), text, ignored)) return mine;
  return text;
}

struct Job {
  Fields mine;
  std::unordered_map<std::string, std::string> known;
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
    if (there == file.end() || rule == job.rules.end()) {
      out.emplace_back(name, text);
    } else {
      auto known = job.known.find(name);
      out.emplace_back(name, ruled(rule->second, *there->second,
                                   known == job.known.end() ? nullptr : &known->second, text));
    }
  }
  for (const auto& [name, text] : inFile)
    if (!mine.count(name) && !job.known.count(name)) out.emplace_back(name, text);
  return out;
}

enum class Outcome { SAVED, BUSY, FAILED };

// One save: under the folder's lock, the file as it is now combined with the
// copy, written over it at once. `report`: a line to trace, if any.
Outcome save(const State& s, const Job& job, std::string& why, std::string& report) {
  FileSystem& files = *job.files;
  if (why = files.makeFolders(s.file.parent_path()); !why.empty()) return Outcome::FAILED;
  fs::path target = files.resolve(s.file);
  if (target.empty()) {
    why = "too many levels of symbolic links";
    return Outcome::FAILED;
  }
  auto lock = files.tryLock(target.parent_path());
  if (!lock) return Outcome::BUSY;
  FileSystem::Contents contents = files.read(target, SharedObject::kMaxFileBytes);
  Fields inFile;
  std::optional<unsigned> mode;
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
      if (parseStore(contents.bytes, inFile, problem)) {
        mode = contents.mode;
        break;
      }
      [[fallthrough]];
    case FileSystem::Contents::Kind::TOO_LARGE:
      inFile.clear();
      if (!keepAside(files, s, target, problem, report)) {
        why = report;
        report.clear();
        return Outcome::FAILED;
      }
      break;
  }
  std::string text = storetext::fileText(combine(job, inFile));
  if (text.size() > SharedObject::kMaxFileBytes) {
    why = "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes";
    return Outcome::FAILED;
  }
  FileSystem::Replaced replaced = files.replace(target, text, mode);
  if (!replaced.done) {
    why = replaced.why;
    return Outcome::FAILED;
  }
  if (!replaced.why.empty())
    report = "Store file " + describe(s, target) +
             " saved; whether it survives a power cut is unknown: " + replaced.why;
  return Outcome::SAVED;
}

// The one thread that saves stores, so that no caller waits for the disk or
// for another process's lock. Never destroyed: saves may still be under way
// while statics are torn down at exit.
class Writer {
 public:
  static Writer& get() {
    static std::once_flag once;
    // A forked child has no writer thread: it starts a writer of its own.
    std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, [] { instance() = nullptr; }); });
    if (!instance()) instance() = new Writer;
    return *instance();
  }

  // Guards every State's shared fields.
  std::mutex mutex;

  void submit(const std::shared_ptr<State>& s, Fields fields, std::shared_ptr<FileSystem> files) {
    std::lock_guard lock(mutex);
    s->latest = std::move(fields);
    s->files = std::move(files);
    s->failed = false;
    enqueue(s);
  }

  // Tries the failed ones again, then waits until nothing is left to save or
  // `bound` has passed.
  bool finish(const std::vector<std::shared_ptr<State>>& states, std::chrono::milliseconds bound,
              bool retryFailed = true) {
    std::unique_lock lock(mutex);
    for (const auto& s : states)
      if (s->failed && retryFailed) {
        s->failed = false;
        enqueue(s);
      }
    idle_.wait_for(lock, bound, [&] { return queue_.empty() && !busy_; });
    return std::none_of(states.begin(), states.end(), [](const auto& s) { return s->latest.has_value(); });
  }

  // Drops what is left to save, once the save under way is made.
  void drop() {
    std::unique_lock lock(mutex);
    idle_.wait(lock, [&] { return !busy_; });
    for (const auto& s : queue_) s->latest.reset();
    queue_.clear();
  }

  std::vector<std::string> takeReports() {
    std::lock_guard lock(mutex);
    return std::exchange(reports_, {});
  }

 private:
  static Writer*& instance() {
    static Writer* writer = nullptr;
    return writer;
  }

  void enqueue(const std::shared_ptr<State>& s) {
    if (std::find(queue_.begin(), queue_.end(), s) == queue_.end()) queue_.push_back(s);
    if (!started_) {
      std::thread([this] { run(); }).detach();
      started_ = true;
    }
    wake_.notify_one();
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake_.wait(lock, [&] { return !queue_.empty(); });
      std::shared_ptr<State> s = queue_.front();
      queue_.pop_front();
      Job job{std::move(*s->latest), s->known, s->rules, s->files};
      s->latest.reset();
      busy_ = s;
      lock.unlock();
      std::string why, report;
      Outcome outcome = save(*s, job, why, report);
      lock.lock();
      busy_ = nullptr;
      if (!report.empty()) reports_.push_back(report);
      if (outcome == Outcome::SAVED) {
        s->known.clear();
        for (auto& [name, text] : job.mine) s->known[name] = std::move(text);
        s->lastError.clear();
      } else if (!s->latest) {
        // Nothing newer came meanwhile: this copy is the one to save.
        s->latest = std::move(job.mine);
        s->failed = outcome == Outcome::FAILED;
        if (outcome == Outcome::BUSY) queue_.push_back(s);
      }
      if (outcome == Outcome::FAILED) {
        s->lastError = "cannot save '" + s->name + "': " + why;
        reports_.push_back("Store " + s->file.string() + " not saved: " + why +
                           "; it is tried again at the next save");
      }
      idle_.notify_all();
      // Another process holds the lock: try again a little later.
      if (outcome == Outcome::BUSY) wake_.wait_for(lock, kLockRetry);
    }
  }

  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<State>> queue_;
  std::shared_ptr<State> busy_;
  std::vector<std::string> reports_;
  bool started_ = false;
};

void traceStore(int line, const std::string& message) {
  rt::trace("plinth/net/SharedObject.cpp", line, message);
}

// One path component as a folder or file name that stays inside its parent:
// only letters, digits, '-', '_', '.' and blanks pass; everything else, and
// the names "." and "..", are written as %XX; the empty name is "%".
std::string escapeComponent(const std::string& component) {
  if (component.empty()) return "%";
  bool dots = component.find_first_not_of('.') == std::string::npos && component.size() <= 2;
  std::string out;
  for (unsigned char c : component) {
    bool plain = !dots && (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ' ');
    if (plain) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t slash = text.find('/', start);
    parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) return parts;
    start = slash + 1;
  }
}

}  // namespace

const rt::ClassInfo& SharedObject::staticClassInfo() {
  static const rt::ClassInfo info(
      "plinth.net.SharedObject", &rt::Object::staticClassInfo(), {}, [](rt::ClassInfo& c) {
        rt::Member data;
        data.get = [](rt::Object& o) { return rt::Value(static_cast<SharedObject&>(o).data); };
        c.addMember("data", data);
      });
  return info;
}

SharedObject::SharedObject(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)), state_(std::make_shared<State>()) {
  state_->name = name_;
  state_->file = file_;
}

std::filesystem::path SharedObject::storageRoot() {
  const Lib::Package& package = Lib::package();
  std::string org = package.company.empty() ? "" : escapeComponent(package.company);
  std::string app = escapeComponent(package.packageName.empty() ? "plinth" : package.packageName);
  return platform::current().desktop->preferenceFolder(org, app);
}

std::filesystem::path SharedObject::fileFor(const std::string& name,
                                            const std::optional<std::string>& localPath) {
  std::filesystem::path path = storageRoot();
  if (path.empty()) return path;
  if (localPath) {
    for (const auto& part : split(*localPath))
      if (!part.empty()) path /= escapeComponent(part);
  }
  auto parts = split(name);
  for (size_t i = 0; i + 1 < parts.size(); ++i) path /= escapeComponent(parts[i]);
  path /= escapeComponent(parts.back()) + ".json";
  return path;
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name,
                                                     const std::optional<std::string>& localPath, bool) {
  auto file = fileFor(name, localPath);
  std::string key = file.empty() ? "\n" + name + "\n" + localPath.value_or("") : file.string();
  auto& objects = openObjects();
  if (auto it = objects.find(key); it != objects.end()) return it->second;
  auto object = std::make_shared<SharedObject>(name, file);
  object->read();
  objects[key] = object;
  return object;
}

// The first read, on the caller's thread: no lock is waited for, since a
// save replaces the file at once and this reads what is there.
void SharedObject::read() {
  if (file_.empty()) return;
  FileSystem& files = *platform::current().files;
  fs::path target = files.resolve(file_);
  if (target.empty()) {
    traceStore(__LINE__,
               "Store file " + file_.string() + " cannot be read (too many levels of symbolic links)");
    return;
  }
  FileSystem::Contents contents = files.read(target, kMaxFileBytes);
  std::string problem = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
  Fields fields;
  switch (contents.kind) {
    case FileSystem::Contents::Kind::MISSING:
      return;
    case FileSystem::Contents::Kind::IO_ERROR:
      return traceStore(__LINE__, "Store file " + describe(*state_, target) + " cannot be read now (" +
                                      contents.why +
                                      "); it is left as it is and read again before the next save");
    case FileSystem::Contents::Kind::NOT_A_FILE:
      return traceStore(__LINE__, "Store file " + describe(*state_, target) + " cannot be read (" +
                                      contents.why + "); it is left as it is and nothing is saved over it");
    case FileSystem::Contents::Kind::READ:
      if (auto record = parseStore(contents.bytes, fields, problem)) {
        data = record;
        std::lock_guard lock(Writer::get().mutex);
        for (auto& [name, text] : fields) state_->known[name] = std::move(text);
        return;
      }
      break;
    case FileSystem::Contents::Kind::TOO_LARGE:
      break;
  }
  // Unreadable content goes aside now unless another process is saving; the
  // next save moves it aside otherwise.
  std::string message = "Store file " + describe(*state_, target) + " cannot be read (" + problem +
                        "); it is kept aside at the next save";
  if (auto lock = files.tryLock(target.parent_path())) keepAside(files, *state_, target, problem, message);
  traceStore(__LINE__, message);
}

void SharedObject::clear() {
  if (data)
    data->fields = rt::FieldMap();
  else
    data = std::make_shared<rt::Record>();
}

SharedObject::FlushStatus SharedObject::flush(int32_t) {
  deliverReports();
  Fields fields;
  std::string why;
  if (file_.empty()) why = "no storage folder";
  static const rt::FieldMap none;
  for (const auto& [name, value] : data ? data->fields : none) {
    if (!why.empty()) break;
    std::string text;
    if (storetext::fieldText(value, text, why)) fields.emplace_back(name, std::move(text));
  }
  if (why.empty()) {
    try {
      if (storetext::fileText(fields).size() > kMaxFileBytes)
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } catch (const std::exception&) {
      why = "a name is not valid UTF-8";
    }
  }
  Writer& writer = Writer::get();
  if (why.empty()) {
    writer.submit(state_, std::move(fields), platform::current().files);
    return FlushStatus::PENDING;
  }
  {
    std::lock_guard lock(writer.mutex);
    state_->lastError = "cannot save '" + name_ + "': " + why;
  }
  traceStore(__LINE__, "Store " + file_.string() + " not saved: " + why);
  return FlushStatus::FAILED;
}

std::string SharedObject::lastError() const {
  std::lock_guard lock(Writer::get().mutex);
  return state_->lastError;
}

void SharedObject::setFieldRule(const std::string& field, FieldRule rule) {
  std::lock_guard lock(Writer::get().mutex);
  state_->rules[field] = std::move(rule);
}

bool SharedObject::finishSaves(std::chrono::milliseconds bound, std::vector<std::string>* unsaved) {
  std::vector<std::shared_ptr<State>> states;
  for (const auto& [key, object] : openObjects()) states.push_back(object->state_);
  bool done = Writer::get().finish(states, bound);
  if (unsaved && !done) {
    std::lock_guard lock(Writer::get().mutex);
    for (const auto& s : states)
      if (s->latest) unsaved->push_back(s->file.string());
  }
  deliverReports();
  return done;
}

void SharedObject::deliverReports() {
  for (const auto& report : Writer::get().takeReports()) traceStore(__LINE__, report);
}

void SharedObject::forgetOpenObjects() {
  std::vector<std::shared_ptr<State>> states;
  for (const auto& [key, object] : openObjects()) states.push_back(object->state_);
  Writer::get().finish(states, std::chrono::seconds(2), false);
  Writer::get().drop();
  Writer::get().takeReports();
  openObjects().clear();
}

}  // namespace plinth::net
