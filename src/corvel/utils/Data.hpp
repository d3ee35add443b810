#pragma once
// Named values kept in memory and saved to, or loaded from, one of the kit's
// shared objects. Reads and writes touch only the memory; load() replaces it
// with the stored entries and save() rewrites the stored object from it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "plinth/net/SharedObject.hpp"
#include "rt/FieldMap.hpp"
#include "rt/Object.hpp"

namespace corvel::utils {

class Data : public rt::Object {
  RT_CLASS
 public:
  // An optional folder between PREFIX and the file name; empty means none
  // (and none counts as a folder named "null").
  static inline std::optional<std::string> id = std::string();
  static constexpr const char* PREFIX = "Corvel";
  static constexpr const char* DEFAULT_FILE = "_file";
  static constexpr int32_t SIZE = 10000;

  static inline std::shared_ptr<plinth::net::SharedObject> _shared;  // the one opened last
  static inline rt::FieldMap _data;
  static inline std::optional<std::string> _dir;

  // Replaces the entries in memory with those stored in the file.
  static void load(const std::optional<std::string>& file = std::string());
  // Writes the entries in memory to the file's object (over its stored ones
  // when overwriting) and hands it to the store's writer; false when the
  // save was refused at once (the store traces why). No other file's object
  // is changed.
  static bool save(const std::optional<std::string>& file = std::string(), bool overwrite = true);
  static rt::Value read(const std::string& name, const rt::Value& defaultValue = rt::Value());
  static int32_t readInt(const std::string& name, int32_t defaultValue = 0);
  static bool readBool(const std::string& name, bool defaultValue = true);
  static std::string readString(const std::string& name, const std::string& defaultValue = "");
  static void write(const std::string& name, const rt::Value& value);
  // Opens the shared object of a file (none: DEFAULT_FILE) and gives its data.
  static std::shared_ptr<rt::Record> loadData(const std::optional<std::string>& file);

  static void initStatics();
};

}  // namespace corvel::utils
