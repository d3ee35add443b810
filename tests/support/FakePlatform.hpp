#pragma once
// Parts of the platform replaced for one test, and stand-ins to replace them
// with; the parts left alone stay the default backend's.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plinth/platform/Desktop.hpp"
#include "plinth/platform/ImageCodec.hpp"
#include "plinth/platform/Platform.hpp"
#include "plinth/platform/Window.hpp"

namespace testing_support {

// Installs the platform in use with the changes made to it; the platform as
// it was comes back at the end of the scope.
class ScopedPlatform {
 public:
  explicit ScopedPlatform(const std::function<void(plinth::platform::Platform&)>& change)
      : saved_(plinth::platform::current()) {
    plinth::platform::Platform changed = saved_;
    change(changed);
    plinth::platform::install(std::move(changed));
  }
  ~ScopedPlatform() { plinth::platform::install(saved_); }
  ScopedPlatform(const ScopedPlatform&) = delete;
  ScopedPlatform& operator=(const ScopedPlatform&) = delete;

 private:
  plinth::platform::Platform saved_;
};

// Answers what it is told to and records what it is asked.
class FakeDesktop : public plinth::platform::Desktop {
 public:
  std::filesystem::path preferences = "/prefs/here";
  std::filesystem::path program;
  std::optional<double> dpi;
  bool opens = true;
  double memory = 0;
  std::vector<std::pair<std::string, std::string>> preferenceAsks;  // org, app
  std::vector<std::string> opened;

  std::filesystem::path preferenceFolder(const std::string& org, const std::string& app) override {
    preferenceAsks.emplace_back(org, app);
    return preferences;
  }
  std::filesystem::path programFolder() override { return program; }
  std::optional<double> screenDPI() override { return dpi; }
  bool openURL(const std::string& url) override {
    opened.push_back(url);
    return opens;
  }
  double memoryInUse() override { return memory; }
};

// Decodes every input to the image it holds (none: nothing decodes).
class FakeImageCodec : public plinth::platform::ImageCodec {
 public:
  std::optional<Image> image;
  std::vector<size_t> sizes;  // of the inputs

  std::optional<Image> decode(const std::vector<uint8_t>& bytes) override {
    sizes.push_back(bytes.size());
    return image;
  }
};

// A window of a fixed size that writes what happens to it into a log.
class FakeWindow : public plinth::platform::Window {
 public:
  FakeWindow(int width, int height, std::vector<std::string>& log)
      : width_(width), height_(height), log_(log) {}
  ~FakeWindow() override { log_.push_back("closed"); }

  int width() const override { return width_; }
  int height() const override { return height_; }
  void attach(const std::shared_ptr<plinth::display::Stage>& stage) override {
    bool full = stage->displayState() == plinth::display::StageDisplayState::FULL_SCREEN;
    log_.push_back(std::string("attach") + (full ? " full screen" : ""));
  }
  void run() override { log_.push_back("run"); }

 private:
  int width_;
  int height_;
  std::vector<std::string>& log_;
};

}  // namespace testing_support
