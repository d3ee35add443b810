#pragma once
// The debug console as the engine sees it: created on the first read of
// CV::get_console(), updated once per frame after the engine's update, and
// the receiver of CV::log and CV::watch.
#include <string>
#include <vector>

#include "rt/Value.hpp"

namespace corvel::debug {

class Console {
 public:
  Console();

  void update();
  // Joins the values with blanks ("null" for none) and appends each line of the result to the log.
  void log(const std::vector<rt::Value>& data);
  // Adds field names to the watch list.
  void watch(const std::vector<std::string>& properties);
  // While the console is enabled, pausing it pauses the engine too.
  void set_paused(bool value);
  bool get_paused() const { return paused_; }

  const std::vector<std::string>& logLines() const { return log_; }
  const std::vector<std::string>& watchList() const { return watch_; }

  bool enabled = false;

 private:
  bool paused_ = false;
  std::vector<std::string> log_;
  std::vector<std::string> watch_;
};

}  // namespace corvel::debug
