#include "plinth/net/SharedObject.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "plinth/Lib.hpp"
#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/Platform.hpp"
#include "rt/Trace.hpp"

namespace plinth::net {

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using StoredForms = std::map<std::string, std::string>;

constexpr int kMaxDepth = 64;
constexpr int kMaxLinks = 40;
// A save waits this long (in 10 ms steps) for another process to finish its own.
constexpr int kLockAttempts = 200;
constexpr const char* kTempInfix = ".tmp-";
constexpr size_t kTempSuffixLength = 6;
constexpr const char* kAsideInfix = ".unreadable-";

std::map<std::string, std::shared_ptr<SharedObject>>& openObjects() {
  static std::map<std::string, std::shared_ptr<SharedObject>> objects;
  return objects;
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

rt::Value toValue(const Json& json, int depth) {
  switch (json.type()) {
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      if (json.is_number_unsigned()) {
        auto u = json.get<uint64_t>();
        if (u <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(u);
        return static_cast<double>(u);
      }
      auto i = json.get<int64_t>();
      if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(i);
      return static_cast<double>(i);
    }
    case Json::value_t::number_float:
      return json.get<double>();
    case Json::value_t::string:
      return json.get<std::string>();
    case Json::value_t::object: {
      if (depth >= kMaxDepth) return {};
      auto record = std::make_shared<rt::Record>();
      for (const auto& [key, value] : json.items()) record->fields[key] = toValue(value, depth + 1);
      return record;
    }
    default:
      return {};
  }
}

// False, with the reason, for a value the file cannot hold.
bool toJson(const rt::Value& value, Json& out, std::string& error, int depth) {
  if (value.isNull()) {
    out = nullptr;
  } else if (value.isBool()) {
    out = value.toBool();
  } else if (value.isInt()) {
    out = value.toInt();
  } else if (value.isReal()) {
    if (!std::isfinite(value.toReal())) {
      error = "cannot store the number " + value.toString();
      return false;
    }
    out = value.toReal();
  } else if (value.isString()) {
    out = value.str();
  } else if (auto record = std::dynamic_pointer_cast<rt::Record>(value.object())) {
    if (depth >= kMaxDepth) {
      error = "records nested too deeply to store";
      return false;
    }
    out = Json::object();
    for (const auto& [key, field] : record->fields) {
      Json child;
      if (!toJson(field, child, error, depth + 1)) return false;
      out[key] = std::move(child);
    }
  } else {
    error = "cannot store a value of class " + value.object()->classInfo().name();
    return false;
  }
  return true;
}

// Each field of a JSON object as its JSON text, by name.
StoredForms storedForms(const Json& object) {
  StoredForms forms;
  for (const auto& [key, value] : object.items()) forms[key] = value.dump();
  return forms;
}

// What a flush writes: the fields this object changed since it last synced
// (`mine` against `synced`) over the file's current fields, which keep their
// order. A field removed here is removed; one that another process added or
// changed, and this object did not touch, keeps the other's value. When the
// file still holds what was synced, the result is `mine` itself, in its order.
Json mergeStoreFields(const Json& mine, const StoredForms& mineForms, const StoredForms& synced,
                      const Json& current) {
  Json merged = Json::object();
  std::set<std::string> taken;
  for (const auto& [key, value] : mine.items()) {
    auto was = synced.find(key);
    if (was == synced.end() || was->second != mineForms.at(key)) {
      merged[key] = value;
      taken.insert(key);
    } else if (auto now = current.find(key); now != current.end()) {
      merged[key] = *now;
      taken.insert(key);
    }
  }
  for (const auto& [key, value] : current.items())
    if (!taken.count(key) && !synced.count(key)) merged[key] = value;
  return merged;
}

// The file a store's path stands for once symbolic links are followed, so
// that a save replaces the target and the link stays. Empty for a loop.
fs::path followStoreLinks(fs::path path) {
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    fs::path next = fs::read_symlink(path, ec);
    if (ec) return path;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {};
}

// An advisory lock on the folder of a store file, held while a process reads,
// merges and replaces the file (the file cannot carry it: every save puts a
// new file in its place). Released when the process ends, however it ends.
class StoreFolderLock {
 public:
  explicit StoreFolderLock(const fs::path& folder) {
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;  // no folder yet: no file to guard
    for (int i = 0; i < kLockAttempts; ++i) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      // A file system without locks: go on as a single process would.
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      ::usleep(10000);
    }
    busy_ = true;
  }
  ~StoreFolderLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreFolderLock(const StoreFolderLock&) = delete;
  StoreFolderLock& operator=(const StoreFolderLock&) = delete;
  // Another process kept the lock for the whole wait.
  bool busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

struct StoreFile {
  enum class State { MISSING, READ, UNREADABLE, REFUSED };
  State state = State::MISSING;
  Json fields = Json::object();
  std::string why;  // UNREADABLE, REFUSED
  mode_t mode = 0;  // READ: the file's permission bits
};

std::string readStoreBytes(int fd, size_t limit, std::string& why) {
  std::string text;
  char buffer[65536];
  while (text.size() <= limit) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = std::strerror(errno);
      break;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  return text;
}

// Reads a store file without ever blocking: a FIFO, a device or a folder in
// its place is refused before a byte is read, and no more than
// kMaxFileBytes + 1 bytes are read.
StoreFile readStoreFile(const fs::path& path) {
  StoreFile file;
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) return file;
    struct stat st;
    bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    file.state = regular ? StoreFile::State::UNREADABLE : StoreFile::State::REFUSED;
    file.why = std::strerror(error);
    return file;
  }
  struct stat st;
  std::string why;
  std::string text;
  if (::fstat(fd, &st) != 0) {
    why = std::strerror(errno);
    file.state = StoreFile::State::REFUSED;
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
    file.state = StoreFile::State::REFUSED;
  } else {
    file.mode = st.st_mode & 0777;
    if (static_cast<uintmax_t>(st.st_size) <= SharedObject::kMaxFileBytes)
      text = readStoreBytes(fd, SharedObject::kMaxFileBytes, why);
    if (static_cast<uintmax_t>(st.st_size) > SharedObject::kMaxFileBytes ||
        text.size() > SharedObject::kMaxFileBytes)
      why = "larger than " + std::to_string(SharedObject::kMaxFileBytes) + " bytes";
    file.state = why.empty() ? StoreFile::State::READ : StoreFile::State::UNREADABLE;
  }
  ::close(fd);
  file.why = why;
  if (file.state != StoreFile::State::READ) return file;
  Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) {
    file.state = StoreFile::State::UNREADABLE;
    file.why = json.is_discarded() ? "not valid JSON" : "not a JSON object";
    return file;
  }
  file.fields = std::move(json);
  return file;
}

// Moves an unreadable store file to a new sibling name that says so, never
// over an existing file. The new path, or empty with the reason in `why`.
fs::path moveStoreAside(const fs::path& path, std::string& why) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  char stamp[32] = "";
  if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string base = path.string() + kAsideInfix + stamp;
  for (int n = 0; n < 100; ++n) {
    std::string aside = n == 0 ? base : base + "-" + std::to_string(n);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno == EINVAL || errno == ENOSYS) {
      // A file system without no-replace renames: the folder's lock keeps
      // other processes of this kind from taking the name in between.
      struct stat st;
      if (::lstat(aside.c_str(), &st) == 0) continue;
      if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    }
    why = std::strerror(errno);
    return {};
  }
  why = "no free name beside it";
  return {};
}

// A new temporary file beside `target`, made as open(..., 0666) makes new
// files (the umask applies), named "<target>.tmp-XXXXXX"; -1 on failure.
int createStoreTemp(const fs::path& target, std::string& temp) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target.string() + kTempInfix;
    for (size_t i = 0; i < kTempSuffixLength; ++i) temp += kLetters[pick(random)];
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Removes what interrupted saves of `target` left behind. Only called with
// the folder's lock held, when no other save of this file can be under way.
void removeStaleStoreTemps(const fs::path& target) {
  std::string prefix = target.filename().string() + kTempInfix;
  auto isTemp = [&](const std::string& name) {
    return name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
  };
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (isTemp(it->path().filename().string()) &&
        it->symlink_status(ignored).type() == fs::file_type::regular)
      fs::remove(it->path(), ignored);
  }
}

// Makes a rename in `folder` durable: without it a power cut can bring the
// old name back. Empty, or why it failed.
std::string syncStoreFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  // EINVAL: a file system that cannot sync folders.
  std::string why = ::fsync(fd) == 0 || errno == EINVAL ? "" : std::strerror(errno);
  ::close(fd);
  return why;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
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
    : name_(std::move(name)), file_(std::move(file)) {}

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

void SharedObject::read() {
  if (file_.empty()) return;
  fs::path target = followStoreLinks(file_);
  if (target.empty()) return refuse(file_, "too many levels of symbolic links");
  StoreFolderLock lock(target.parent_path());
  StoreFile stored = readStoreFile(target);
  switch (stored.state) {
    case StoreFile::State::MISSING:
      return;
    case StoreFile::State::REFUSED:
      return refuse(target, stored.why);
    case StoreFile::State::UNREADABLE:
      setAside(target, stored.why, lock.busy());
      return;
    case StoreFile::State::READ:
      break;
  }
  for (const auto& [key, value] : stored.fields.items()) data->fields[key] = toValue(value, 0);
  // What was read, in the form a flush compares: the values as they come
  // back out of `data`.
  Json back;
  std::string ignored;
  if (toJson(rt::Value(data), back, ignored, 0)) synced_ = storedForms(back);
}

std::string SharedObject::describe(const fs::path& target) const {
  if (target == file_) return file_.string();
  return file_.string() + " (a link to " + target.string() + ")";
}

bool SharedObject::setAside(const fs::path& target, const std::string& why, bool lockBusy) {
  std::string asideWhy = "another process holds the store's lock";
  fs::path aside = lockBusy ? fs::path() : moveStoreAside(target, asideWhy);
  if (aside.empty()) {
    refuse(target, why + "; cannot move it aside: " + asideWhy);
    return false;
  }
  rt::trace(
      "plinth/net/SharedObject.cpp", __LINE__,
      "Store file " + describe(target) + " cannot be read (" + why + "); kept aside as " + aside.string());
  return true;
}

void SharedObject::refuse(const fs::path& target, const std::string& why) {
  refusal_ = describe(target) + " cannot be read (" + why + ") and is not written over";
  rt::trace("plinth/net/SharedObject.cpp", __LINE__,
            "Store file " + describe(target) + " cannot be read (" + why +
                "); it is left as it is and nothing is saved over it");
}

void SharedObject::clear() {
  if (data)
    data->fields = rt::FieldMap();
  else
    data = std::make_shared<rt::Record>();
}

SharedObject::FlushStatus SharedObject::flush(int32_t minDiskSpace) {
  lastError_.clear();
  auto failed = [this](std::string why) {
    lastError_ = "cannot save '" + name_ + "': " + why;
    return FlushStatus::FAILED;
  };
  if (file_.empty()) return failed("no storage folder");
  if (!refusal_.empty()) return failed(refusal_);

  Json mine = Json::object();
  std::string error;
  if (data && !toJson(rt::Value(data), mine, error, 0)) return failed(error);
  StoredForms mineForms;
  try {
    mineForms = storedForms(mine);
  } catch (const Json::exception&) {
    return failed("a text is not valid UTF-8");
  }

  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  if (ec) return failed(ec.message());
  fs::path target = followStoreLinks(file_);
  if (target.empty()) return failed("too many levels of symbolic links");
  auto folder = target.parent_path();
  StoreFolderLock lock(folder);
  if (lock.busy()) return failed("another process holds the store's lock");

  // The file as it is now, which another process may have saved since.
  StoreFile current = readStoreFile(target);
  if (current.state == StoreFile::State::REFUSED) {
    refuse(target, current.why);
    return failed(refusal_);
  }
  if (current.state == StoreFile::State::UNREADABLE && !setAside(target, current.why, false))
    return failed(refusal_);
  std::string text = mergeStoreFields(mine, mineForms, synced_, current.fields).dump(1, '\t') + "\n";
  if (text.size() > kMaxFileBytes) return failed("larger than " + std::to_string(kMaxFileBytes) + " bytes");

  auto space = std::filesystem::space(folder, ec);
  uintmax_t needed =
      std::max<uintmax_t>(text.size(), minDiskSpace > 0 ? static_cast<uintmax_t>(minDiskSpace) : 0);
  if (!ec && space.available < needed) return failed("not enough disk space");

  std::string temp;
  int fd = createStoreTemp(target, temp);
  if (fd < 0) return failed(std::strerror(errno));
  // A file that was read keeps its permissions; a new one has the usual ones.
  bool ok = (current.state != StoreFile::State::READ || ::fchmod(fd, current.mode) == 0) &&
            writeAll(fd, text) && ::fsync(fd) == 0;
  int writeErrno = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), target.c_str()) != 0) {
    std::string why = std::strerror(ok ? errno : writeErrno);
    std::remove(temp.c_str());
    return failed(why);
  }
  synced_ = std::move(mineForms);
  removeStaleStoreTemps(target);
  if (std::string why = syncStoreFolder(folder); !why.empty())
    return failed("the folder cannot be synced: " + why);
  return FlushStatus::FLUSHED;
}

void SharedObject::forgetOpenObjects() { openObjects().clear(); }

}  // namespace plinth::net
