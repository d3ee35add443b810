#include "plinth/net/SharedObject.hpp"

#include <pthread.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "plinth/Lib.hpp"
#include "plinth/net/StoreText.hpp"
#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/FileSystem.hpp"
#include "plinth/platform/Platform.hpp"
#include "rt/Int32.hpp"
#include "rt/Trace.hpp"

namespace plinth::net {

namespace fs = std::filesystem;
using platform::FileSystem;
using storetext::Fields;

namespace {

// A store's fields as an object holds them, how often each was marked
// changed, their merges, and the file system they are saved through.
struct Copy {
  Fields fields;
  std::map<std::string, uint64_t> marks;
  std::map<std::string, SharedObject::Merge> merges;
  std::shared_ptr<FileSystem> files;
};

}  // namespace

// What an object and its saves share; the fields below `file` only behind
// the writer's lock.
struct SharedObject::State {
  fs::path file;
  std::shared_ptr<const Copy> latest;                                // handed over, not saved yet
  std::shared_ptr<const Copy> known = std::make_shared<Copy>();      // as last read or saved
  std::shared_ptr<const Fields> filed = std::make_shared<Fields>();  // the file's texts then
};

namespace {

using State = SharedObject::State;

// How often a save waiting for another process's lock tries again.
constexpr std::chrono::milliseconds kLockRetry(20);

void traceStore(int line, const std::string& message) {
  rt::trace("plinth/net/SharedObject.cpp", line, message);
}

std::string tooLarge() { return "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes"; }

// The store's path, and the file it links to when that is another.
std::string describe(const State& s, const fs::path& target) {
  if (target == s.file) return s.file.string();
  return s.file.string() + " (a link to " + target.string() + ")";
}

// What a store's path holds.
struct Loaded {
  enum class Kind {
    MISSING,     // no file
    STORE,       // `store`
    UNREADABLE,  // content the store cannot hold (`why`): a save keeps it aside
    LEFT_ALONE,  // not a file, or the system cannot read it now (`why`): never written over
  };
  Kind kind = Kind::MISSING;
  std::optional<storetext::Store> store;
  std::string why;
  unsigned mode = 0;  // STORE: the file's permission bits
};

Loaded load(FileSystem& files, const fs::path& target) {
  using Kind = FileSystem::Contents::Kind;
  Loaded loaded;
  FileSystem::Contents contents = files.read(target, SharedObject::kMaxFileBytes);
  switch (contents.kind) {
    case Kind::MISSING:
      break;
    case Kind::IO_ERROR:
      loaded.kind = Loaded::Kind::LEFT_ALONE;
      loaded.why = "cannot be read now (" + contents.why + ")";
      break;
    case Kind::NOT_A_FILE:
      loaded.kind = Loaded::Kind::LEFT_ALONE;
      loaded.why = "is not a regular file (" + contents.why + ")";
      break;
    case Kind::TOO_LARGE:
      loaded.kind = Loaded::Kind::UNREADABLE;
      loaded.why = tooLarge();
      break;
    case Kind::READ:
      loaded.store = storetext::read(contents.bytes, loaded.why);
      // What is read must fit when written back, tab-indented as it is saved.
      if (loaded.store && storetext::fileText(loaded.store->fields).size() > SharedObject::kMaxFileBytes) {
        loaded.store.reset();
        loaded.why = tooLarge() + " once saved";
      }
      loaded.kind = loaded.store ? Loaded::Kind::STORE : Loaded::Kind::UNREADABLE;
      loaded.mode = contents.mode;
      break;
  }
  return loaded;
}

// Moves an unreadable store file to a new sibling name that says so, never
// over an existing file; `message` says what became of it either way.
bool keepAside(FileSystem& files, const State& s, const fs::path& target, const std::string& problem,
               std::string& message) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = target.string() + ".unreadable-" + stamp;
  std::string why = "no free name beside it";
  message = "Store file " + describe(s, target) + " cannot be read (" + problem + "); ";
  for (int n = 0; n < 100; ++n) {
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    if (files.moveAside(target, aside, why)) {
      message += "kept aside as " + aside;
      return true;
    }
    if (why != "taken") break;
  }
  message += "cannot move it aside: " + why + "; it is left as it is and nothing is saved over it";
  return false;
}

// A field this object changed and the file holds too, as its merge decides.
// A value not raised since it was last read or saved (a reset) is kept as
// it is.
std::string merged(SharedObject::Merge merge, const std::string& inFile, const std::string* known,
                   const std::string& mine) {
  if (merge == SharedObject::Merge::MINE) return mine;
  double theirs = storetext::number(inFile), own = storetext::number(mine);
  double before = known ? storetext::number(*known) : 0;
  if (known && own <= before) return mine;
  if (merge == SharedObject::Merge::HIGHER) return theirs > own ? inFile : mine;
  double sum = theirs + own - before;
  if (!std::isfinite(sum)) return mine;
  std::string text = rt::formatReal(sum);
  return mine.front() == '"' ? storetext::quoted(text) : text;
}

// The fields a save writes. A field this object did not change since it last
// read or saved it (same value, not marked) follows the file: its text as it
// stands there, or its absence. One it changed is its own, as its merge
// decides. The file's fields this object never knew of stay as they are.
// When the file holds no store (missing, kept aside), a field this object did
// not change follows the file as it was when last read or saved (`filed`),
// an array included, which the object holds as none; the others are its own.
Fields combine(const Copy& mine, const Copy& was, const Fields& filed, const Fields* inFile) {
  std::unordered_map<std::string_view, const std::string*> file, known;
  for (const auto& [name, text] : inFile ? *inFile : filed) file.emplace(name, &text);
  for (const auto& [name, text] : was.fields) known.emplace(name, &text);
  auto find = [](const auto& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
  };
  auto marks = [](const Copy& copy, const std::string& name) {
    auto it = copy.marks.find(name);
    return it == copy.marks.end() ? 0 : it->second;
  };
  Fields out;
  std::unordered_set<std::string_view> held;
  for (const auto& [name, text] : mine.fields) {
    held.insert(name);
    const std::string* there = find(file, name);
    const std::string* before = find(known, name);
    if (before && *before == text && marks(mine, name) == marks(was, name)) {
      if (there) out.emplace_back(name, *there);
    } else if (there && inFile) {
      auto merge = mine.merges.find(name);
      out.emplace_back(name, merged(merge == mine.merges.end() ? SharedObject::Merge::MINE : merge->second,
                                    *there, before, text));
    } else {
      out.emplace_back(name, text);
    }
  }
  if (inFile)
    for (const auto& [name, text] : *inFile)
      if (!held.count(name) && !known.count(name)) out.emplace_back(name, text);
  return out;
}

enum class Outcome { SAVED, BUSY, FAILED };

// One save: under the folder's lock, the file as it is now combined with the
// copy, written over it at once; `written` gets the fields written.
// `report`: a line to trace, if any.
Outcome save(const State& s, const Copy& mine, const Copy& was, const Fields& filed, Fields& written,
             std::string& why, std::string& report) {
  FileSystem& files = *mine.files;
  if (why = files.makeFolders(s.file.parent_path()); !why.empty()) return Outcome::FAILED;
  fs::path target = files.resolve(s.file);
  if (target.empty()) {
    why = "too many levels of symbolic links";
    return Outcome::FAILED;
  }
  auto lock = files.tryLock(target.parent_path());
  if (!lock) return Outcome::BUSY;
  Loaded file = load(files, target);
  if (file.kind == Loaded::Kind::LEFT_ALONE) {
    why = describe(s, target) + " " + file.why + "; it is left as it is";
    return Outcome::FAILED;
  }
  if (file.kind == Loaded::Kind::UNREADABLE && !keepAside(files, s, target, file.why, report)) {
    why = std::exchange(report, {});
    return Outcome::FAILED;
  }
  bool read = file.kind == Loaded::Kind::STORE;
  written = combine(mine, was, filed, read ? &file.store->fields : nullptr);
  std::string text = storetext::fileText(written);
  if (text.size() > SharedObject::kMaxFileBytes) {
    why = tooLarge();
    return Outcome::FAILED;
  }
  FileSystem::Replaced replaced = files.replace(target, text, read ? std::optional(file.mode) : std::nullopt);
  if (!replaced.done) {
    why = replaced.why;
    return Outcome::FAILED;
  }
  if (!replaced.why.empty())
    report = "Store file " + describe(s, target) +
             " saved; whether it survives a power cut is unknown: " + replaced.why;
  return Outcome::SAVED;
}

// The store's writer: one thread that makes every store's saves, the latest
// copy of each in the order they came, so that no caller waits for the disk
// or for another process's lock. Never destroyed: saves may still be under
// way while statics are torn down at exit. A forked child gets a writer of
// its own, as it has no writer thread.
class Writer {
 public:
  static Writer& get() {
    static std::once_flag once;
    std::call_once(once, [] { ::pthread_atfork(nullptr, nullptr, [] { instance() = nullptr; }); });
    if (!instance()) instance() = new Writer;
    return *instance();
  }

  // Guards every State's shared fields. Never held while a file is touched.
  std::mutex mutex;

  void submit(const std::shared_ptr<State>& s, std::shared_ptr<const Copy> copy) {
    std::unique_lock lock(mutex);
    s->latest = std::move(copy);
    enqueue(lock, s);
  }

  // Waits until nothing is left to save, tries each copy of `states` that
  // failed once more and waits again, all within `bound`. True when every
  // copy of `states` is saved.
  bool finish(const std::vector<std::shared_ptr<State>>& states, std::chrono::milliseconds bound) {
    auto deadline = std::chrono::steady_clock::now() + bound;
    auto idle = [&] { return queue_.empty() && !busy_; };
    std::unique_lock lock(mutex);
    idle_.wait_until(lock, deadline, idle);
    for (const auto& s : states)
      if (s->latest && s != busy_ && !queued(s)) enqueue(lock, s);
    idle_.wait_until(lock, deadline, idle);
    return std::none_of(states.begin(), states.end(), [](const auto& s) { return s->latest != nullptr; });
  }

  // The lines to trace, on the caller's thread.
  std::vector<std::string> takeReports() {
    std::lock_guard lock(mutex);
    return std::exchange(reports_, {});
  }

 private:
  static Writer*& instance() {
    static Writer* writer = nullptr;
    return writer;
  }

  bool queued(const std::shared_ptr<State>& s) const {
    return std::find(queue_.begin(), queue_.end(), s) != queue_.end();
  }

  void enqueue(std::unique_lock<std::mutex>& lock, const std::shared_ptr<State>& s) {
    if (!queued(s)) queue_.push_back(s);
    if (!started_) {
      try {
        std::thread([this] { run(); }).detach();
        started_ = true;
      } catch (const std::system_error&) {
        // No thread can be started (a process limit): the caller saves, and
        // the next save tries to start one again.
        while (!queue_.empty() && saveNext(lock)) {
        }
        return;
      }
    }
    wake_.notify_one();
  }

  // Saves the store at the head of the queue; false when another process
  // holds its folder's lock, and it goes back in the queue.
  bool saveNext(std::unique_lock<std::mutex>& lock) {
    std::shared_ptr<State> s = queue_.front();
    queue_.pop_front();
    std::shared_ptr<const Copy> mine = s->latest, was = s->known;
    std::shared_ptr<const Fields> filed = s->filed;
    busy_ = s;
    lock.unlock();
    std::string why, report;
    Fields written;
    Outcome outcome = Outcome::FAILED;
    // Nothing may escape the writer's thread: that would end the program.
    try {
      outcome = save(*s, *mine, *was, *filed, written, why, report);
    } catch (const std::exception& e) {
      why = e.what();
    } catch (...) {
      why = "an unknown exception";
    }
    lock.lock();
    busy_ = nullptr;
    if (!report.empty()) reports_.push_back(std::move(report));
    if (outcome == Outcome::SAVED) {
      if (s->latest == mine) s->latest = nullptr;
      s->known = mine;
      s->filed = std::make_shared<const Fields>(std::move(written));
    } else if (outcome == Outcome::BUSY) {
      if (!queued(s)) queue_.push_back(s);
    } else {
      reports_.push_back("Store " + s->file.string() + " not saved: " + why +
                         "; it is tried again at the next save");
    }
    idle_.notify_all();
    return outcome != Outcome::BUSY;
  }

  void run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake_.wait(lock, [&] { return !queue_.empty(); });
      // Another process is saving: try again a little later.
      if (!saveNext(lock)) wake_.wait_for(lock, kLockRetry);
    }
  }

  std::condition_variable wake_, idle_;
  std::deque<std::shared_ptr<State>> queue_;
  std::shared_ptr<State> busy_;
  std::vector<std::string> reports_;
  bool started_ = false;
};

std::map<std::string, std::shared_ptr<SharedObject>>& openObjects() {
  static std::map<std::string, std::shared_ptr<SharedObject>> objects;
  return objects;
}

// The storage folder as the platform gave it for a desktop and a package.
struct Root {
  std::shared_ptr<platform::Desktop> desktop;
  std::string org, app;
  fs::path folder;
};
std::optional<Root>& foundRoot() {
  static std::optional<Root> root;
  return root;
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
  state_->file = file_;
}

std::filesystem::path SharedObject::storageRoot() {
  const Lib::Package& package = Lib::package();
  std::string org = package.company.empty() ? "" : escapeComponent(package.company);
  std::string app = escapeComponent(package.packageName.empty() ? "plinth" : package.packageName);
  const auto& desktop = platform::current().desktop;
  auto& root = foundRoot();
  if (!root || root->desktop != desktop || root->org != org || root->app != app)
    root = Root{desktop, org, app, desktop->preferenceFolder(org, app)};
  return root->folder;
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
// save replaces the file at once and this reads what is there. Nothing is
// moved: another process may be saving now.
void SharedObject::read() {
  if (file_.empty()) return;
  FileSystem& files = *platform::current().files;
  fs::path target = files.resolve(file_);
  if (target.empty()) {
    traceStore(__LINE__,
               "Store file " + file_.string() + " cannot be read (too many levels of symbolic links)");
    return;
  }
  Loaded file = load(files, target);
  std::string about = "Store file " + describe(*state_, target) + " ";
  switch (file.kind) {
    case Loaded::Kind::MISSING:
      return;
    case Loaded::Kind::LEFT_ALONE:
      return traceStore(__LINE__, about + file.why + "; it is left as it is");
    case Loaded::Kind::UNREADABLE:
      return traceStore(__LINE__,
                        about + "cannot be read (" + file.why + "); it is kept aside at the next save");
    case Loaded::Kind::STORE:
      break;
  }
  // What was read, as this object's own copy would write it: a field it
  // leaves as it is follows the file.
  auto known = std::make_shared<Copy>();
  for (const auto& [name, value] : file.store->record->fields) {
    std::string text, ignored;
    storetext::fieldText(value, text, ignored);
    known->fields.emplace_back(name, std::move(text));
  }
  data = file.store->record;
  auto filed = std::make_shared<const Fields>(std::move(file.store->fields));
  std::lock_guard lock(Writer::get().mutex);
  state_->known = std::move(known);
  state_->filed = std::move(filed);
}

void SharedObject::clear() {
  if (data)
    data->fields = rt::FieldMap();
  else
    data = std::make_shared<rt::Record>();
}

SharedObject::FlushStatus SharedObject::flush(int32_t) {
  deliverReports();
  auto copy = std::make_shared<Copy>();
  std::string why = file_.empty() ? "no storage folder" : "";
  static const rt::FieldMap none;
  for (const auto& [name, value] : data ? data->fields : none) {
    std::string text;
    if (!why.empty() || !storetext::fieldText(value, text, why)) break;
    copy->fields.emplace_back(name, std::move(text));
  }
  if (why.empty()) {
    try {
      if (storetext::fileText(copy->fields).size() > kMaxFileBytes) why = tooLarge();
    } catch (const std::exception&) {
      why = "a name is not valid UTF-8";
    }
  }
  if (!why.empty()) {
    traceStore(__LINE__, "Store " + file_.string() + " not saved: " + why);
    return FlushStatus::FAILED;
  }
  copy->marks = marks_;
  copy->merges = merges_;
  copy->files = platform::current().files;
  Writer::get().submit(state_, std::move(copy));
  return FlushStatus::PENDING;
}

void SharedObject::setFieldMerge(const std::string& field, Merge merge) { merges_[field] = merge; }

void SharedObject::markChanged(const std::string& field) { ++marks_[field]; }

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
  Writer::get().finish(states, std::chrono::seconds(60));
  Writer::get().takeReports();
  openObjects().clear();
  foundRoot().reset();
}

}  // namespace plinth::net
