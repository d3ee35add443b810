/*
 * Registers LoaderInfo under EventDispatcher and builds instances through create, which returns a
 * shared instance holding no loader.
 */
#include "plinth/display/LoaderInfo.hpp"

namespace plinth::display {

const rt::ClassInfo& LoaderInfo::staticClassInfo() {
  static const rt::ClassInfo info("plinth.display.LoaderInfo", &events::EventDispatcher::staticClassInfo());
  return info;
}

std::shared_ptr<LoaderInfo> LoaderInfo::create() { return std::make_shared<LoaderInfo>(); }

}  // namespace plinth::display
