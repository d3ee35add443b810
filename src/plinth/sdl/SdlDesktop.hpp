#pragma once
// The system's folders, screen density and browser, as SDL2 reports them, and
// the process's memory as Linux does.
#include "plinth/platform/Desktop.hpp"

namespace plinth::sdl {

class SdlDesktop : public platform::Desktop {
 public:
  // The user's data folder: $XDG_DATA_HOME when it is an absolute path, else
  // ~/.local/share (home from $HOME when absolute, else the password entry);
  // empty when there is no home. Nothing is created.
  static std::string dataHome();
  // "<dataHome>/<org>/<app>/" (no org level when org is empty); nothing is created.
  std::filesystem::path preferenceFolder(const std::string& org, const std::string& app) override;
  std::filesystem::path programFolder() override;
  // None before SDL video starts (no window yet) and when the driver has no figure.
  std::optional<double> screenDPI() override;
  // SDL reports success even when no opener is installed.
  bool openURL(const std::string& url) override;
  // The resident set from /proc/self/statm.
  double memoryInUse() override;
};

}  // namespace plinth::sdl
