#include "plinth/net/SharedObject.hpp"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "plinth/Lib.hpp"

namespace plinth::net {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kMaxDepth = 64;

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
  char* pref = SDL_GetPrefPath(org.c_str(), app.c_str());
  if (!pref) return {};
  std::filesystem::path root(pref);
  SDL_free(pref);
  return root;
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
  std::ifstream in(file_, std::ios::binary);
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  Json json = Json::parse(text.str(), nullptr, false);
  if (!json.is_object()) return;
  for (const auto& [key, value] : json.items()) data->fields[key] = toValue(value, 0);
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

  Json json = Json::object();
  std::string error;
  if (data && !toJson(rt::Value(data), json, error, 0)) return failed(error);
  std::string text;
  try {
    text = json.dump(1, '\t') + "\n";
  } catch (const Json::exception&) {
    return failed("a text is not valid UTF-8");
  }

  std::error_code ec;
  auto folder = file_.parent_path();
  std::filesystem::create_directories(folder, ec);
  if (ec) return failed(ec.message());
  auto space = std::filesystem::space(folder, ec);
  uintmax_t needed =
      std::max<uintmax_t>(text.size(), minDiskSpace > 0 ? static_cast<uintmax_t>(minDiskSpace) : 0);
  if (!ec && space.available < needed) return failed("not enough disk space");

  std::string temp = file_.string() + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return failed(std::strerror(errno));
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  int writeErrno = errno;
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(temp.c_str(), file_.c_str()) == 0) return FlushStatus::FLUSHED;
  std::string why = std::strerror(ok ? errno : writeErrno);
  std::remove(temp.c_str());
  return failed(why);
}

void SharedObject::resetForTesting() { openObjects().clear(); }

}  // namespace plinth::net
