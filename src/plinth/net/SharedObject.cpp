#include "plinth/net/SharedObject.hpp"

#include <cctype>
#include <cstdio>
#include <map>

#include "plinth/Lib.hpp"
#include "plinth/net/StoreWriter.hpp"
#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/FileSystem.hpp"
#include "plinth/platform/Platform.hpp"
#include "rt/Trace.hpp"

namespace plinth::net {

namespace fs = std::filesystem;
using platform::FileSystem;
using store::State;
using store::Writer;
using storetext::Fields;

namespace {

std::map<std::string, std::shared_ptr<SharedObject>>& openObjects() {
  static std::map<std::string, std::shared_ptr<SharedObject>> objects;
  return objects;
}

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
      return traceStore(__LINE__, "Store file " + store::describe(*state_, target) + " cannot be read now (" +
                                      contents.why +
                                      "); it is left as it is and read again before the next save");
    case FileSystem::Contents::Kind::NOT_A_FILE:
      return traceStore(__LINE__, "Store file " + store::describe(*state_, target) + " cannot be read (" +
                                      contents.why + "); it is left as it is and nothing is saved over it");
    case FileSystem::Contents::Kind::READ:
      if (auto record = store::parseStore(contents.bytes, fields, problem)) {
        data = record;
        auto known = std::make_shared<std::unordered_map<std::string, std::string>>();
        for (auto& [name, text] : fields) (*known)[name] = std::move(text);
        std::lock_guard lock(Writer::get().mutex);
        state_->known = std::move(known);
        return;
      }
      break;
    case FileSystem::Contents::Kind::TOO_LARGE:
      break;
  }
  // Unreadable content goes aside now unless another process is saving; the
  // next save moves it aside otherwise.
  std::string message = "Store file " + store::describe(*state_, target) + " cannot be read (" + problem +
                        "); it is kept aside at the next save";
  if (auto lock = files.tryLock(target.parent_path()))
    store::keepAside(files, *state_, target, problem, message);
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
  for (const auto& report : Writer::get().takeReports(true)) traceStore(__LINE__, report);
  return done;
}

void SharedObject::deliverReports() {
  for (const auto& report : Writer::get().takeReports(false)) traceStore(__LINE__, report);
}

void SharedObject::forgetOpenObjects() {
  std::vector<std::shared_ptr<State>> states;
  for (const auto& [key, object] : openObjects()) states.push_back(object->state_);
  Writer::get().finish(states, std::chrono::seconds(2), false);
  Writer::get().drop();
  Writer::get().takeReports(true);
  openObjects().clear();
}

}  // namespace plinth::net
