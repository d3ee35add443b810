#include "plinth/headless/HeadlessWindow.hpp"

namespace plinth::platform {

std::unique_ptr<Window> openHeadlessWindow(const Lib::WindowRequest& request) {
  return std::make_unique<headless::HeadlessWindow>(request);
}

}  // namespace plinth::platform
