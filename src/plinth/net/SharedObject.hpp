#pragma once
// A named store of values kept between runs: one JSON file under the
// application's preference folder. `data` lives in memory; only flush()
// writes the file, whole, through a temporary file renamed over the old one,
// so a failed write leaves the previous contents in place.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "rt/Object.hpp"

namespace plinth::net {

class SharedObject : public rt::Object {
  RT_CLASS
 public:
  enum class FlushStatus { FLUSHED, FAILED };

  // The object stored under this name and local path, the same instance for
  // as long as the process runs; read from its file on first use (a missing
  // or unreadable file gives an empty object). `secure` changes nothing here.
  static std::shared_ptr<SharedObject> getLocal(const std::string& name,
                                                const std::optional<std::string>& localPath = std::nullopt,
                                                bool secure = false);

  // The stored entries. Numbers, texts, booleans, none and records of those
  // can be stored.
  std::shared_ptr<rt::Record> data = std::make_shared<rt::Record>();

  // Empties `data`; the file is rewritten at the next flush.
  void clear();
  // Writes `data` to the file now. FAILED, with lastError() saying why, when a
  // value cannot be stored, the folder has less than minDiskSpace bytes free,
  // or the file cannot be written.
  FlushStatus flush(int32_t minDiskSpace = 0);
  const std::string& lastError() const { return lastError_; }

  const std::string& name() const { return name_; }
  // Where the object is stored; empty when there is no preference folder.
  const std::filesystem::path& file() const { return file_; }

  // The file a name and local path map to: every path component becomes one
  // folder or file name with unsafe characters escaped, so no name reaches
  // outside the preference folder. Empty when there is no preference folder.
  static std::filesystem::path fileFor(const std::string& name, const std::optional<std::string>& localPath);
  // The folder every store lives in (created when missing), from the
  // application's package; empty when the platform has none.
  static std::filesystem::path storageRoot();
  // Tests: forget every open object (their files stay).
  static void resetForTesting();

  // Use getLocal().
  SharedObject(std::string name, std::filesystem::path file);

 private:
  void read();

  std::string name_;
  std::filesystem::path file_;
  std::string lastError_;
};

}  // namespace plinth::net
