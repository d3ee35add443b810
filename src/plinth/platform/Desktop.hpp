#pragma once
// What the kit asks of the system it runs on besides drawing and sound: its
// folders, the screen's density, the browser and the process's memory.
#include <filesystem>
#include <optional>
#include <string>

namespace plinth::platform {

class Desktop {
 public:
  virtual ~Desktop() = default;
  // The folder where the application keeps its files, which may not exist
  // yet: asking creates nothing. Empty when the system has none. `org` may be
  // empty.
  virtual std::filesystem::path preferenceFolder(const std::string& org, const std::string& app) = 0;
  // The folder of the running program; empty when the system cannot say.
  virtual std::filesystem::path programFolder() = 0;
  // Dots per inch of the screen showing the window (or of the first screen),
  // as the system reports it; none when it does not.
  virtual std::optional<double> screenDPI() = 0;
  // Hands a web address to the system's browser without a shell; false when
  // the opener reports a failure.
  virtual bool openURL(const std::string& url) = 0;
  // Bytes of memory the process holds (its resident set); 0 when the system
  // does not tell.
  virtual double memoryInUse() = 0;
};

}  // namespace plinth::platform
