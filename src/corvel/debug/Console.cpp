#include "corvel/debug/Console.hpp"

#include <sstream>

#include "corvel/CV.hpp"
#include "corvel/Engine.hpp"
#include "corvel/utils/Input.hpp"

namespace corvel::debug {

Console::Console() { utils::Input::define("_ARROWS", {39, 37, 40, 38}); }

void Console::update() {}

void Console::log(const std::vector<rt::Value>& data) {
  std::string text;
  for (size_t i = 0; i < data.size(); ++i) {
    if (i) text += ' ';
    text += data[i].toString();
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) log_.push_back(line);
  if (text.empty() || text.back() == '\n') log_.push_back("");
}

void Console::watch(const std::vector<std::string>& properties) {
  if (properties.size() > 1)
    watch_.insert(watch_.end(), properties.begin(), properties.end());
  else if (!properties.empty())
    watch_.push_back(properties.front());
}

void Console::set_paused(bool value) {
  paused_ = value;
  if (enabled && CV::engine) CV::engine->paused = value;
}

}  // namespace corvel::debug
