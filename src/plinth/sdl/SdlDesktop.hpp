#pragma once
// The system's folders, screen density and browser, as SDL2 reports them.
#include "plinth/platform/Desktop.hpp"

namespace plinth::sdl {

class SdlDesktop : public platform::Desktop {
 public:
  // Under the user's data folder ($XDG_DATA_HOME, else ~/.local/share).
  std::filesystem::path preferenceFolder(const std::string& org, const std::string& app) override;
  std::filesystem::path programFolder() override;
  // None before SDL video starts (no window yet) and when the driver has no figure.
  std::optional<double> screenDPI() override;
  // SDL reports success even when no opener is installed.
  bool openURL(const std::string& url) override;
};

}  // namespace plinth::sdl
