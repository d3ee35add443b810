/*
 * Keeps named values in the static map _data and moves them to and from a plinth SharedObject.
 * read and write touch only the map. The typed readers convert the stored value, or the default,
 * through numberOf or toString. load() opens the file's shared object and copies its record into a
 * freshly emptied map. save() opens the object again through loadData, which also makes it
 * _shared, copies the map over its record and flushes with SIZE. The store name is built from
 * PREFIX, the id folder and the file name. The class info exposes the statics by name, with
 * initStatics as its start-up hook.
 */
#include "corvel/utils/Data.hpp"

#include <cstdlib>

#include "rt/Error.hpp"
#include "rt/Int32.hpp"

namespace corvel::utils {

using plinth::net::SharedObject;

namespace {

// A stored text counts as the number it spells ("12.5", "1e3", "0x1F"), else 0.
double numberOf(const rt::Value& value) {
  // Non-text values convert directly; only text goes through strtod.
  if (!value.isString()) return value.toReal();
  const char* text = value.str().c_str();
  char* end = nullptr;
  // strtod reads the longest numeric prefix: "3px" gives 3, while "px" leaves end at text and
  // gives 0.
  double number = std::strtod(text, &end);
  return end == text ? 0 : number;
}

void addMembersByName(rt::ClassInfo& c) {
  // The runtime runs this hook to restore the statics' starting values.
  c.initStatics = &Data::initStatics;
  // A null value clears id, which sharedObjectOf then treats as the folder "null"; any other value
  // is stored as its text.
  c.addStatic(
      "id", [] { return Data::id ? rt::Value(*Data::id) : rt::Value(); },
      [](const rt::Value& v) { Data::id = v.isNull() ? std::nullopt : std::optional(v.toString()); });
  c.addStatic("PREFIX", [] { return rt::Value(Data::PREFIX); });
  c.addStatic("DEFAULT_FILE", [] { return rt::Value(Data::DEFAULT_FILE); });
  c.addStatic("SIZE", [] { return rt::Value(Data::SIZE); });
  c.addStatic(
      "_shared", [] { return rt::Value(Data::_shared); },
      [](const rt::Value& v) { Data::_shared = rt::cast<SharedObject>(v.object()); });
  c.addStatic(
      "_dir", [] { return Data::_dir ? rt::Value(*Data::_dir) : rt::Value(); },
      [](const rt::Value& v) { Data::_dir = v.isNull() ? std::nullopt : std::optional(v.toString()); });
}

}  // namespace

const rt::ClassInfo& Data::staticClassInfo() {
  static const rt::ClassInfo info("com.corvel.utils.Data", &rt::Object::staticClassInfo(), {},
                                  addMembersByName);
  return info;
}

void Data::initStatics() {
  // Same values the declarations start with: empty id (no folder), no shared object, empty map, no
  // folder.
  id = std::string();
  _shared = nullptr;
  _data = rt::FieldMap();
  _dir = std::nullopt;
}

namespace {

std::shared_ptr<SharedObject> sharedObjectOf(const std::optional<std::string>& file) {
  // A file of none falls back to DEFAULT_FILE.
  std::string name = file ? *file : Data::DEFAULT_FILE;
  std::string prefix = std::string(Data::PREFIX) + "/";
  // Example: id "slot1" and file "save" open "Corvel/slot1/save" with "/" as the second argument;
  // id "" opens "Corvel/save" with one argument; no id opens "Corvel/null/save".
  if (!Data::id || !Data::id->empty())
    return SharedObject::getLocal(prefix + Data::id.value_or("null") + "/" + name, "/");
  return SharedObject::getLocal(prefix + name);
}

}  // namespace

std::shared_ptr<rt::Record> Data::loadData(const std::optional<std::string>& file) {
  // Each call replaces _shared, so it always names the most recently opened object.
  _shared = sharedObjectOf(file);
  return _shared->data;
}

void Data::load(const std::optional<std::string>& file) {
  auto data = loadData(file.value_or(""));
  // The map is emptied first, so entries written in memory but not stored are lost on load.
  _data = rt::FieldMap();
  for (const auto& [name, value] : data->fields) _data[name] = value;
}

bool Data::save(const std::optional<std::string>& file, bool overwrite) {
  // Only the object of the file being saved is cleared: the one opened last
  // may be another file's, whose entries must stay as they are.
  auto shared = sharedObjectOf(file.value_or(""));
  // Compared by pointer: the clear happens only when the store hands back the same object that was
  // opened last.
  if (shared == _shared) shared->clear();
  // Opens the file again through loadData so that _shared, which the flush below uses, is this
  // file's object.
  auto data = loadData(file.value_or(""));
  // Without overwrite the stored entries are kept, and names also in memory take memory's value.
  if (overwrite) data->fields = rt::FieldMap();
  for (const auto& [name, value] : _data) data->fields[name] = value;
  // Any status other than FAILED, including one not yet final, counts as success.
  return _shared->flush(SIZE) != SharedObject::FlushStatus::FAILED;
}

rt::Value Data::read(const std::string& name, const rt::Value& defaultValue) {
  auto it = _data.find(name);
  // A stored null counts as missing, so the default is returned for it.
  return it != _data.end() && !it->second.isNull() ? it->second : defaultValue;
}

int32_t Data::readInt(const std::string& name, int32_t defaultValue) {
  // Example: stored "42" gives 42, stored "x" gives 0, and a missing name gives defaultValue.
  return rt::toInt32(numberOf(read(name, defaultValue)));
}

bool Data::readBool(const std::string& name, bool defaultValue) {
  rt::Value value = read(name, defaultValue);
  if (value.isNull()) return false;
  // Example: stored true gives 1 and reads true, stored "1" reads true, stored "true" spells no
  // number and reads false, and 0.5 truncates to 0 and reads false.
  return rt::toInt32(numberOf(value)) != 0;
}

std::string Data::readString(const std::string& name, const std::string& defaultValue) {
  rt::Value value = read(name, defaultValue);
  // Non-text values come back as their text form through toString.
  return value.isNull() ? "" : value.toString();
}

// Memory only; nothing reaches the store until save().
void Data::write(const std::string& name, const rt::Value& value) { _data[name] = value; }

}  // namespace corvel::utils
