#include "plinth/platform/Platform.hpp"

namespace plinth::platform {

namespace {
// Never destroyed: backends may be called while statics are torn down at exit
// (the audio thread, sounds released by other statics).
Platform*& installed() {
  static Platform* platform = nullptr;
  return platform;
}
}  // namespace

const Platform& current() {
  Platform*& platform = installed();
  if (!platform) platform = new Platform(defaultPlatform());
  return *platform;
}

void install(Platform platform) {
  Platform*& slot = installed();
  if (slot)
    *slot = std::move(platform);
  else
    slot = new Platform(std::move(platform));
}

}  // namespace plinth::platform
